// The fight engine: runs one fight round by round, queues the commentary, decides and settles the result.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Fight.h"
#include "platform/Scheduler.h"

namespace ringcraft {

class BankHandler;
class FightCards;
class GameHandler;
class ObjectiveHandler;
class Preferences;
class SoundHandler;

class FightHandler {
  public:
    using Action = std::function<void()>;

    // Seconds between two lines of the automatic commentary.
    static constexpr double kAutoInterval = 2.1;
    // The five opening lines, also drawn when the commentary is over.
    static std::vector<std::string> OpeningLines();

    // What the engine books and reports to: the purses and sponsor payouts go to the bank, the results to the
    // objective rules, each settled fight's card to the past fights' cards (none kept without them); the
    // preferences keep the fight count and the first-fight mark.
    struct Parts {
        GameHandler& game;
        SoundHandler& sound;
        BankHandler& bank;
        ObjectiveHandler& objectives;
        FightCards* cards;
    };
    // `amountOfRounds` is the scene setting. Quitting the game mid-fight settles an automatic fight.
    FightHandler(Scheduler& scheduler, Preferences& prefs, std::int32_t amountOfRounds, Parts parts);
    ~FightHandler();
    FightHandler(const FightHandler&) = delete;
    FightHandler& operator=(const FightHandler&) = delete;

    // The one engine; stops the program (Log::Fatal) when none was built.
    static FightHandler* Instance();

    // Steps owned by pieces built later; an unset hook is skipped.
    struct Hooks {
        std::function<bool()> isTutorial;  // the guided mode runs
        Action showMainMenu;               // leaving the fight screen without a finish action
        // A line of the commentary is queued (the radio shows every queued line in turn), with the authored
        // texts it was made of: the variety check counts them.
        std::function<void(const std::vector<std::string>&)> lineQueued;
    };
    Hooks hooks;

    std::int32_t AmountOfRounds = 7;
    std::int32_t PlayerBoxerStartRank = 0;
    BoxingLevel PlayerBoxerStartLevel = BoxingLevel::World;
    bool isUnranked = false;
    std::int32_t PlayerBoxerStartPoints = 0;  // its ranking points when the fight started
    bool CurrentlyFighting = false;
    bool OnFighting = false;

    // The fight being fought (a copy of the booked record that carries the result); null before the first.
    Fight* CurFight() { return curFight_ ? &*curFight_ : nullptr; }
    const Fight* CurFight() const { return curFight_ ? &*curFight_ : nullptr; }
    // Index into the player's boxer's AlternativeStyles.
    std::int32_t CurStyle() const { return curStyle_; }

    std::int32_t WinStreak() const { return winStreak_; }
    std::int32_t LoseStreak() const { return loseStreak_; }
    const std::vector<bool>& RoundResults() const { return roundResults_; }

    // What the screens show of one round, written as the round is decided and never read by the rules.
    struct RoundRecord {
        bool playerWon = false;
        BoxerPunch punch = BoxerPunch::Jab;  // the punch that won the round
        bool cover = false;                  // the player's boxer covered and answered
        float planEdge = 0.0f;               // the game plan's bonus against the opponent's style then
        // The round went the other way than it would have without the plan's bonus: +1 the plan won it,
        // -1 the plan lost it, 0 the plan made no difference.
        std::int32_t planSwing = 0;
    };
    const std::vector<RoundRecord>& Rounds() const { return rounds_; }
    // The bonus the chosen game plan has against the opponent's style now (0 without a fight).
    float PlanEdge() const;
    // The rounds a fight goes when nobody is stopped.
    static constexpr std::int32_t kDistance = 7;
    bool ResultFound() const { return resultFound_; }
    const std::deque<std::string>& FightTexts() const { return fightTexts_; }
    bool ThreeBellsPlayed() const { return threeBellsPlayed_; }
    bool AutomaticRoutineRunning() const;

    // Main-event fights finished, kept in the preference "TotalFightCount".
    std::int32_t FightCount() const;
    void SetFightCount(std::int32_t value);

    // Ignored unless the fight is among the player's upcoming fights.
    void StartFight(const Fight* fightToHappen, Action finishAction);
    // The screen's request for the next line; ignored while the screen does not allow tapping.
    void OnNextFightClick();
    // Starts the automatic mode: a line now and every 2.1 s until stopped.
    void StartNextFightAfterInterval();
    void StopAllTheRoutines();
    // One round, or the settlement once the result is decided. `simulation` runs a round even with lines
    // queued.
    void RunRound(bool simulation);
    // Without cover one of Jab..Straight, with cover one of coverUp, coverDown, leanBack.
    static BoxerPunch RandomPunch(bool isCover);
    void SetFightStyle(std::int32_t option);
    static float StyleBonus(BoxingStyle playerStyle, BoxingStyle othersStyle);
    // Moves a finished fight (and, for a main fight, its event) to the past.
    void SaveAsOldFight(const Fight& fight);
    // Leaving the fight-over screen: finish action, sponsors and the advertisement offer, objectives.
    void FinishFight();
    // The quit notice: an automatic fight still undecided is simulated to its end and settled.
    void OnApplicationQuit();

    // The punch's name in English ("Jab To Body", "Left Hook", ...).
    static std::string PunchName(BoxerPunch punch, bool isCover);
    // The text key of that name, which the commentary reads (English gives PunchName's words). A cover is
    // only ever drawn with cover and reads as the punch it answers with.
    static const char* PunchKey(BoxerPunch punch);

  private:
    void SimulateRound();
    void SettleResult();
    // The settled fight's card goes to the past fights' file now, landing with the saves the settlement
    // makes.
    void KeepCard();
    void ShowLine();
    void QueueLine(std::string line, const std::vector<std::string>& pieces);
    Routine AutoRoutine();

    Scheduler& scheduler_;
    Preferences& prefs_;
    GameHandler& game_;
    SoundHandler& sound_;
    BankHandler& bank_;
    ObjectiveHandler& objectives_;
    FightCards* cards_;
    std::optional<Fight> curFight_;
    std::int32_t curStyle_ = 0;
    std::int32_t winStreak_ = 0;
    std::int32_t loseStreak_ = 0;
    std::vector<bool> roundResults_;
    std::vector<RoundRecord> rounds_;
    bool resultFound_ = false;
    std::deque<std::string> fightTexts_;
    Action finishAction_;
    bool threeBellsPlayed_ = false;
    Scheduler::Id automaticRoutine_ = 0;
};

}  // namespace ringcraft
