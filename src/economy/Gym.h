// The gym's upgrade rules: the price and fight tables per level and the upgrade flow with its dialogs.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ringcraft {

struct SceneSettings;
class BankHandler;
class GameHandler;
class LanguageHandler;
class SoundHandler;

// The rooms of the gym, in the order the gym screen draws them; each level of the gym switches one more on.
enum class GymRoom {
    Ring,
    HeavyBags,
    SpeedBags,
    Weights,
    Lockers,
    Physio,
    Sparring,
    Video,
    Recovery,
    HallOfFame
};

struct GymRoomInfo {
    GymRoom room;
    const char* id;      // the room's part of the gym screen's control ids ("gym.room.ring")
    std::int32_t level;  // the gym level that switches it on
};

class GymRoomHandler {
  public:
    static constexpr std::int32_t kTopLevel = 10;

    // The tables come from the scene settings. The first handler created registers itself; its destructor
    // clears the registration.
    GymRoomHandler(const SceneSettings& scene, GameHandler& game, LanguageHandler& language,
                   SoundHandler& sound, BankHandler& bank);
    ~GymRoomHandler();
    GymRoomHandler(const GymRoomHandler&) = delete;
    GymRoomHandler& operator=(const GymRoomHandler&) = delete;

    // The one gym; stops the program (Log::Fatal) when none was built.
    static GymRoomHandler* Instance();

    // Every room with the level that switches it on: the ring from the start, the hall of fame at the top.
    static const std::array<GymRoomInfo, 10>& Rooms();
    // Whether the room is switched on in a gym of this level.
    static bool RoomLit(GymRoom room, std::int32_t gymLevel);
    // How many rooms a gym of this level has switched on.
    static int LitRoomCount(std::int32_t gymLevel);

    // Entry L-1: the price of raising the gym from level L, and the past fights needed for it.
    std::vector<std::int32_t> gymCosts;
    std::vector<std::int32_t> fightReq;

    // Asks for the upgrade from the current level: refuses with a dialog when fights or cash are short,
    // otherwise asks and upgrades on yes.
    void UpgradeGym();

    // The gym room the gym screen shows.
    void Open() { roomOpen_ = true; }
    void Close() { roomOpen_ = false; }
    bool IsOpen() const { return roomOpen_; }

    // The gym screen's upgrade button, hidden here once the top level is reached (null to forget it).
    void SetUpgradeButton(std::function<void()> hide);
    // The gym screen's way to show a new level at once (null to forget it).
    void SetLevelShown(std::function<void(std::int32_t)> show);
    // Hides the button when the current level is the top one.
    void RefreshUpgradeButton();

    // "Walk before you can run..." with the number of missing fights filled in.
    static std::string MissingFightsMessage(std::int32_t missing, const LanguageHandler& language);

  private:
    // The yes button of the upgrade question asked at level `fromLevel` for `price`.
    void ConfirmUpgrade(std::int32_t fromLevel, std::int32_t price);

    std::function<void()> hideUpgradeButton_;
    std::function<void(std::int32_t)> showGymLevel_;
    bool roomOpen_ = false;
    GameHandler& game_;
    LanguageHandler& language_;
    SoundHandler& sound_;
    BankHandler& bank_;
};

}  // namespace ringcraft
