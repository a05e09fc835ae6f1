// The fight screen model: tale of the tape with the game plan, the radio commentary with the silhouettes,
// the fight-over screen with its statistics panel and the champion's upgrade offer.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Fight.h"
#include "fight/FightHandler.h"
#include "platform/Scheduler.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"
#include "ui/widgets/FightOverPlayerStatUI.h"
#include "ui/widgets/FighterSilhouette.h"

namespace ringcraft {

class BankHandler;
class LanguageHandler;

enum class FightSubScreen { None, TaleOfTheTape, FightRadio, FightOver, TrainingCamp };
// "none", "taleOfTheTape", "fightRadio", "fightOver", "trainingCamp".
const char* ToString(FightSubScreen s);

class FightSequenceUI : public UI {
  public:
    static constexpr double kHideBubbleSeconds = 0.3;
    static constexpr double kShowBubbleSeconds = 0.45;
    static constexpr double kFightOverDelaySeconds = 1.0;
    static constexpr const char* kSelectedColor = "#F2B233FF";
    static constexpr const char* kUnselectedColor = "#FFFFFFFF";

    FightSequenceUI(UIHandler& nav, Scheduler& scheduler, BankHandler& bank);
    ~FightSequenceUI() override;
    FightSequenceUI(const FightSequenceUI&) = delete;
    FightSequenceUI& operator=(const FightSequenceUI&) = delete;

    // Steps owned by pieces built later; an unset hook is skipped.
    struct Hooks {
        std::function<bool()> isTutorial;
        std::function<void(bool)> setCashBoxAndMenuVisible;  // hidden while the screen shows
    };
    Hooks hooks;

    std::string Name() const override { return "fightSequence"; }
    void Show() override;
    void Hide() override;
    std::vector<Control*> Controls() override;

    // One entry per exchange still to show: true the player's boxer landed it, false the opponent, empty the
    // end.
    std::deque<std::optional<bool>> playerHit;
    std::deque<BoxerPunch> punchType;
    std::optional<Fight> thisFight;
    bool CanTap = true;
    std::string _fightStartText;
    std::size_t openingLine_ = 0;  // which of the opening lines _fightStartText is
    FightOverPlayerStatUI fightOverPlayerStat;

    // The five authored pairs and the one in use.
    FighterSilhouette playerWelter, opponentWelter, playerMiddle, opponentMiddle, playerCruiser,
        opponentCruiser, playerHeavy, opponentHeavy, playerWomen, opponentWomen;
    FighterSilhouette* SilhouettePlayer = nullptr;
    FighterSilhouette* SilhouetteOpponent = nullptr;

    bool GamePlanButtonActive() const { return gamePlanButton_.visible; }
    void SetGamePlanButtonActive(bool active) { gamePlanButton_.visible = active; }
    FightSubScreen CurrentSubScreen() const { return subScreen_; }
    // The speech bubble: its text, whether it is shown, and the animation last played on it.
    const std::string& BubbleText() const { return commentary_.text; }
    bool BubbleShown() const { return bubbleShown_; }
    const std::string& BubbleAnimation() const { return bubbleAnimation_; }

    // From the engine.
    void ChangeText(const std::string& text);
    void AddHit(std::optional<bool> isPlayer, BoxerPunch punch);
    void ShowFightOver();

    // Bound to the controls.
    void ShowFightRadio();
    void ShowGamePlan();
    void ShowTaleOfTheTape();
    void ShowTrainingCamp();
    void SelectGamePlan(std::int32_t option);
    void RefreshGamePlanButtons();

    void SetupTaleOfTheTape();
    void SetupGamePlan();
    void SetupTrainingCamp() {}
    void PlayHit();
    void SetupFightOverScreen();
    // The champion's offer, run when the statistics panel closes.
    void FunctionForShowUpgradePOPup();

    // The change beside the new rank N, positive for a climb. In the tier it started in: the places from the
    // start rank S (0 reads as 51). Moved to another tier (a fight against a boxer of another tier takes the
    // boxer there), ranks of two tables say nothing about each other: the places from R0, the rank its
    // starting points would hold in the present table, so a win never reads as a fall nor a loss as a climb.
    static std::int32_t RankChange(std::int32_t N, std::int32_t S, std::int32_t R0, bool sameTier);
    // "Domestic rank 4 (+3)": the tier named, the change green for a climb, red for a fall, grey for none.
    static std::string RankText(const std::string& tierName, std::int32_t N, bool unranked,
                                std::int32_t change);
    static std::string FollowersText(std::int32_t followers, std::int32_t d);

    // Tale-of-the-tape and fight-over texts by id, for the renderer and tests ("" when unknown).
    const Control* Text(const std::string& id) const;

    // What the fight screen shows of the engine's rounds. The card follows the commentary: a round is marked
    // when its line is shown, not when the engine decides it a line ahead.
    using Round = FightHandler::RoundRecord;
    enum PunchClass : std::size_t { Jabs, Straights, Hooks, Uppercuts, BodyShots, kPunchClasses };
    static PunchClass ClassOf(BoxerPunch punch);
    static const char* PunchClassKey(PunchClass c);
    // Landed punches by class, [0] the player's boxer, [1] the opponent.
    using PunchCounts = std::array<std::array<std::int32_t, kPunchClasses>, 2>;
    static PunchCounts CountPunches(const std::vector<Round>& rounds);
    // The card of the first `shown` rounds: {"rounds":[{"round","player","opponent"}], "player", "opponent"}
    // with 10-9 to each round's winner.
    static Json CardValue(const std::vector<Round>& rounds, std::size_t shown);
    // Momentum 0..1: the run of rounds a boxer is on, of the three that stop a fight.
    static float Momentum(const std::vector<Round>& rounds, std::size_t shown, bool player);
    // A fought fight's card (headline and rounds; value as CardValue with "stopped"), the rounds its plan
    // won and lost, and its punches by class, into the controls that show them.
    static void FillCard(const std::vector<Round>& rounds, FightResult result, Control& card, Control& plan,
                         Control& punchTitle, std::array<Control, kPunchClasses>& punches,
                         const LanguageHandler& language);
    std::size_t ShownRounds() const { return shownRounds_; }
    // The knock-down moment is on (the deciding line of a stoppage is shown).
    bool KnockdownShown() const { return knockdownShown_; }
    // The belt changed hands in this fight: +1 won, -1 lost, 0 not.
    std::int32_t BeltChange() const { return beltChange_; }
    // Called as a fight starts: the card starts empty and the belt as the player's boxer holds it.
    void BeginFight(const Boxer& player);

  private:
    struct TapeSide {
        Control picture, nickname, style, record, power, speed, technique, defense, chin, stamina;
    };
    void HideSubScreens();
    void ChooseSilhouettes(const Boxer& player);
    void ApplyUpgrade();
    void AskUpgrade();
    Routine ChangeTextRoutine(std::string text);
    Routine FightOverRoutine();
    Boxer* PlayerBoxer() const;
    Boxer* OpponentBoxer() const;
    // The round, card, momentum, plan and knock-down texts for the radio and the tape.
    void RefreshLive();
    void SetupFightOverCard();
    void MarkRoundShown();
    bool ShowKnockdown();
    const std::vector<Round>& EngineRounds() const;

    Scheduler& scheduler_;
    BankHandler& bank_;
    FightSubScreen subScreen_ = FightSubScreen::None;
    bool bubbleShown_ = false;
    std::string bubbleAnimation_;
    Scheduler::Id textRoutine_ = 0;
    Scheduler::Id overRoutine_ = 0;

    Control commentary_{"fight.commentary", ControlKind::Text};
    Control next_{"fight.next", ControlKind::Button};
    Control auto_{"fight.auto", ControlKind::Button};  // opens the radio, which runs the automatic commentary
    Control gamePlanButton_{"fight.gameplan", ControlKind::Button};
    Control tapeButton_{"fight.taleOfTheTape", ControlKind::Button};
    Control campButton_{"fight.trainingCamp", ControlKind::Button};
    std::array<Control, 3> gamePlans_;
    Control finish_{"fight.finish", ControlKind::Button};
    Control silhouettePlayer_{"fight.silhouette.player", ControlKind::Image};
    Control silhouetteOpponent_{"fight.silhouette.opponent", ControlKind::Image};
    TapeSide tapePlayer_, tapeOpponent_;
    Control coachComment_{"fight.tape.coachComment", ControlKind::Text};
    std::vector<Control> over_;  // the fight-over texts, see SetupFightOverScreen

    std::size_t shownRounds_ = 0;
    bool knockdownShown_ = false;
    bool wasChampion_ = false;
    BoxingLevel championTier_ = BoxingLevel::Domestic;
    std::int32_t beltChange_ = 0;
    Control round_{"fight.round", ControlKind::Text};
    Control card_{"fight.card", ControlKind::Text};
    Control momentumPlayer_{"fight.momentum.player", ControlKind::FillBar};
    Control momentumOpponent_{"fight.momentum.opponent", ControlKind::FillBar};
    Control plan_{"fight.plan", ControlKind::Text};
    Control knockdown_{"fight.knockdown", ControlKind::Text};
    Control overCard_{"fight.over.card", ControlKind::Text};
    Control overPlan_{"fight.over.plan", ControlKind::Text};
    Control overBelt_{"fight.over.belt", ControlKind::Text};
    Control overPunchTitle_{"fight.over.punches", ControlKind::Text};
    std::array<Control, kPunchClasses> overPunches_;
};

}  // namespace ringcraft
