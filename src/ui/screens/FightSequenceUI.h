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
#include "platform/Scheduler.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"
#include "ui/widgets/FightOverPlayerStatUI.h"
#include "ui/widgets/FighterSilhouette.h"

namespace ringcraft {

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

    explicit FightSequenceUI(Scheduler& scheduler);
    ~FightSequenceUI() override;
    FightSequenceUI(const FightSequenceUI&) = delete;
    FightSequenceUI& operator=(const FightSequenceUI&) = delete;

    static FightSequenceUI* Instance();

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

    Scheduler& scheduler_;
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
};

// Opens the fight screen (the navigation layer will take this over).
void OpenFightSequence();

}  // namespace ringcraft
