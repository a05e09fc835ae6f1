// The built-in player: plays the real game through the screen models, as a sensible player would.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli/CliDriver.h"
#include "persistence/Json.h"

namespace ringcraft {

class Game;
class GameHost;

struct AutoplayOptions {
    int days = 1;
    // Called once a game day with that day's line (--autoplay-log); unset prints nothing.
    std::function<void(const Json&)> dayLog;
};

class Autoplayer {
  public:
    Autoplayer(GameHost& host, AutoplayOptions options);

    // Plays until `days` game days have passed and returns the summary.
    Json Run();

  private:
    // One decision: answers a dialog, works the screen that is open, or lets time pass.
    void Step();
    void Think();  // on the main menu: what to do next

    // Screen handlers; each returns true when it acted.
    bool HandleDialog();
    bool HandleFight();
    bool HandlePackReveal();
    bool HandleNamePopup();
    bool HandleAd();

    bool BookMainEvent();
    bool BookUndercard();
    bool BuyPack(int pack, std::int32_t keep);
    bool BuyBoxerPack();
    bool BuyStaffPack();
    bool HireBetterStaff();
    bool ClaimObjectives();
    bool UpgradeGym();
    bool BuyAndFitEquipment();
    bool FinishTutorial();
    // From the booking desk at its boxer pane: books `boxerId` against a beatable opponent, in its own tier
    // or the one above, or with `allowDown` in a lower one too.
    bool BookFromDesk(std::int32_t boxerId, bool allowDown);
    // Books through the desk that `enter` opens: each free boxer in turn, first in or above its tier, then
    // anywhere; true once the offer went through (`booked` tells).
    bool BookAnyBoxer(const std::function<bool()>& enter, const std::function<bool()>& booked);
    bool RefusedForMoney();
    // Cash kept back before any purchase: what a night of fights for the stable's dearest boxer may cost.
    std::int32_t Reserve() const;

    // The driver's view of the game.
    const Json& Look();  // the last look, refreshed after anything that can change the screens
    bool Press(const std::string& id);
    bool Type(const std::string& id, const std::string& text);
    void Advance(double seconds);
    bool On(const std::string& screen);
    const Json* Control(const std::string& id);
    bool Usable(const std::string& id);
    std::vector<std::string> Rows(const std::string& prefix);
    void BackToMenu();

    std::vector<std::int32_t> FreeBoxers() const;
    void Observe();  // tracks the lowest cash, titles and the day lines
    Json Summary() const;
    Json BestTiers() const;
    Json Stable() const;
    Json Staff() const;
    Json PackStock() const;
    Json Belts() const;

    Game& game() const;
    GameHost& host_;
    AutoplayOptions options_;
    CliDriver driver_;
    bool trace_ = false;  // RINGCRAFT_AUTOPLAY_TRACE: every press on stderr
    Json look_;
    bool lookFresh_ = false;

    std::int64_t startTicks_ = 0;
    std::int64_t endTicks_ = 0;
    int lastDayIndex_ = -1;
    // Per-day plans already tried, so a refused action is not retried all day.
    std::set<std::string> triedToday_;
    int stuckSteps_ = 0;
    std::string lastState_;

    // Figures for the summary.
    std::int64_t lowestCash_ = 0;
    int packsOpened_ = 0;
    int objectivesClaimed_ = 0;
    int adsWatched_ = 0;
    int adsToday_ = 0;
    int eventsToday_ = 0;
    bool lowestSeen_ = false;
    int eventsBooked_ = 0;
    int undercardsBooked_ = 0;
    int titlesWon_ = 0;
    int presses_ = 0;
    std::set<std::string> titlesHeld_;
    double wallSeconds_ = 0;
};

}  // namespace ringcraft
