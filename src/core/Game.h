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
class UIHandler;
class LanguageHandler;
class SoundHandler;
class LoadingHandler;
class UnloackCardList;
struct SceneSettings;

class Game {
public:
    explicit Game(Platform platform);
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
    LoadingHandler& loading() { return *loading_; }
    UnloackCardList& cards() { return *cards_; }

    // Runs the frame loop for `seconds` of real time in frames of at most maxFrameDt; a manual clock moves
    // along with it.
    void Advance(double seconds, double maxFrameDt = 0.05);

    // Saves what is held only in memory (preferences) and tells the routines that the game quits.
    void Quit();

    static Game* Current();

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
    void WireParts();
    std::vector<std::shared_ptr<void>> parts_;
    Platform platform_;
    bool ok_ = false;
    bool quit_ = false;
    std::string error_;
    std::unique_ptr<SceneSettings> scene_;
    std::unique_ptr<SoundHandler> sound_;
    std::unique_ptr<LanguageHandler> language_;
    std::unique_ptr<LoadingHandler> loading_;
    std::unique_ptr<UIHandler> ui_;
    std::unique_ptr<GameHandler> gameHandler_;
    std::unique_ptr<UnloackCardList> cards_;
};

}  // namespace ringcraft
