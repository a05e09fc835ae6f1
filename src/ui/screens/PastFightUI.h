// A past fight looked back on: who fought whom, the verdict, the card round by round, what the game plan did
// and the punches landed, from the fight cards' file. A fight whose card is not kept says so and shows the
// rest of what the records hold.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Fight.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class FightCards;

class PastFightUI : public UI {
  public:
    // The fight's card comes from `cards` (the records' names without one).
    PastFightUI(UIHandler& nav, const FightCards* cards);
    ~PastFightUI() override;
    PastFightUI(const PastFightUI&) = delete;
    PastFightUI& operator=(const PastFightUI&) = delete;

    std::string Name() const override { return "pastFight"; }
    void Show() override;
    std::vector<Control*> Controls() override;

    // The fight to show, set by the navigation controller before Show.
    void SetFight(const Fight& fight) { fight_ = fight; }
    // Its card was found in the file.
    bool Kept() const { return kept_; }

  private:
    void Setup();

    const FightCards* cards_;
    std::optional<Fight> fight_;
    bool kept_ = false;
    Control title_{"pastFight.title", ControlKind::Text};
    Control player_{"pastFight.player", ControlKind::Text};
    Control playerPicture_{"pastFight.player.picture", ControlKind::Image};
    Control opponent_{"pastFight.opponent", ControlKind::Text};
    Control opponentPicture_{"pastFight.opponent.picture", ControlKind::Image};
    Control result_{"pastFight.result", ControlKind::Text};
    Control date_{"pastFight.date", ControlKind::Text};
    Control missing_{"pastFight.missing", ControlKind::Text};
    Control card_{"pastFight.card", ControlKind::Text};
    Control plan_{"pastFight.plan", ControlKind::Text};
    Control punchTitle_{"pastFight.punches", ControlKind::Text};
    std::array<Control, FightSequenceUI::kPunchClasses> punches_;
    Control back_{"pastFight.back", ControlKind::Button};
};

}  // namespace ringcraft
