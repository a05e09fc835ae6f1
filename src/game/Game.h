// The composition root: owns the platform and every controller, builds them in start-up order, registers them
// as the current instances and takes them down again. One Game at a time.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace ringcraft {

class GameHandler;
class GameClock;
class PackSystemManager;
class FireBaseHandler;
class UIHandler;
class LanguageHandler;
class SoundHandler;
class LoadingHandler;
class UnloackCardList;
class BankHandler;
class ObjectiveHandler;
class CareerHistory;
class FightCards;
class FightHandler;
class TutorialHandler;
class TimeController;
struct SceneSettings;

// How a game begins: through the loader and the start screen (whose start button hands over to the
// tutorial's decision), or directly with the saved state loaded, as tests and tools use it.
enum class GameStart { StartScreen, Direct };

class Game {
  public:
    explicit Game(Platform platform, GameStart start = GameStart::StartScreen);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // False when the authored content could not be read; error() says why. Nothing else works then.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    Platform& platform() { return platform_; }
    Scheduler& scheduler() { return *platform_.scheduler; }
    Preferences& prefs() { return *platform_.prefs; }
    FileStore& files() { return *platform_.files; }
    const SceneSettings& scene() const { return *scene_; }

    GameHandler& gameHandler() { return *gameHandler_; }
    UIHandler& ui() { return *ui_; }
    LanguageHandler& language() { return *language_; }
    SoundHandler& sound() { return *sound_; }
    LoadingHandler& loading();
    UnloackCardList& cards() { return *cards_; }
    BankHandler& bank() { return *bank_; }
    ObjectiveHandler& objectives() { return *objectives_; }
    // Built by BuildParts; valid once the content was read (ok()).
    GameClock& clock() { return *clock_; }
    // The daily event allowance.
    TimeController& allowance() { return *allowance_; }
    PackSystemManager& packs() { return *packs_; }
    FireBaseHandler& cloud() { return *cloud_; }
    TutorialHandler& tutorial() { return *tutorial_; }
    // Null when the content could not be read.
    CareerHistory* history() { return history_.get(); }
    FightCards* fightCards() { return fightCards_.get(); }

    // Runs the frame loop for `seconds` of real time in frames of at most maxFrameDt; a manual clock moves
    // along with it.
    void Advance(double seconds, double maxFrameDt = 0.05);

    // Saves what is held only in memory (preferences, files that did not land) and tells the routines
    // that the game quits.
    void Quit();
    // Tries once more to write what did not land; true when nothing is left unsaved.
    bool SaveUnsaved();

    // Asks for the whole game to start again from its save files (a scene reload); `beforeRebuild` runs
    // first, after every routine has stopped. The owner (a GameHost, a test) sees ReloadRequested between
    // frames and hands this game to Rebuild, which takes it down and builds its successor on the same
    // platform.
    void RequestReload(std::function<void()> beforeRebuild = {});
    bool ReloadRequested() const { return reloadRequested_; }
    static std::unique_ptr<Game> Rebuild(std::unique_ptr<Game> old);

    // Keeps a controller or screen alive for the whole game; parts go in reverse order of adding.
    template <typename T>
    T& Keep(std::unique_ptr<T> part) {
        T& ref = *part;
        parts_.push_back(std::shared_ptr<void>(std::move(part)));
        return ref;
    }

  private:
    // Controllers and screens that the subsystems add (see the list in Game.cpp).
    void BuildParts();
    // Ends the open batch of saves, logging a failure (nothing throws across the frame loop).
    static void CommitFrameFiles(FileStore& files);
    void WireParts();
    std::vector<std::shared_ptr<void>> parts_;
    Platform platform_;
    bool ok_ = false;
    bool quit_ = false;
    bool reloadRequested_ = false;
    GameStart start_ = GameStart::StartScreen;  // how this game began; a reload begins the same way
    Platform* keepPlatformInto_ = nullptr;      // set while a reload takes this game down
    std::function<void()> beforeReload_;
    std::string error_;
    // Save-file messages found before the UI exists: text key and detail.
    std::vector<std::pair<const char*, std::string>> pendingTexts_;
    std::unique_ptr<SceneSettings> scene_;
    std::unique_ptr<SoundHandler> sound_;
    std::unique_ptr<LanguageHandler> language_;
    std::unique_ptr<UIHandler> ui_;
    std::unique_ptr<GameHandler> gameHandler_;
    std::unique_ptr<BankHandler> bank_;
    std::unique_ptr<ObjectiveHandler> objectives_;
    std::unique_ptr<UnloackCardList> cards_;
    std::unique_ptr<CareerHistory> history_;
    std::unique_ptr<FightCards> fightCards_;
    // Parts that WireParts connects; owned by parts_.
    TutorialHandler* tutorial_ = nullptr;
    FightHandler* fights_ = nullptr;
    GameClock* clock_ = nullptr;
    TimeController* allowance_ = nullptr;
    PackSystemManager* packs_ = nullptr;
    FireBaseHandler* cloud_ = nullptr;
};

}  // namespace ringcraft
