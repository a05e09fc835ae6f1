// The booking desk's opponent list: rebuilt at every refresh from the booking rules, one row per opponent.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"
#include "ui/widgets/OpponentUI.h"

namespace ringcraft {

class Boxer;
class BookFightMenuUI;

class OpponentListUI : public UI {
  public:
    OpponentListUI(UIHandler& nav, BookFightMenuUI& desk) : UI(nav), desk_(desk) {}

    std::string Name() const override { return "opponentList"; }
    std::vector<Control*> Controls() override;

    // The plain showing stays available beside the one for a boxer.
    using UI::Show;
    void Show(const Boxer& playerBoxer, bool isMainEvent, const std::string& eventName, int eventId);
    // The rows go with the list.
    void Hide() override;
    // Lists the opponents for the player's boxer in the tier the player chose for it.
    void Refresh(const Boxer& playerBoxer, bool isMainEvent, const std::string& eventName, int eventId);
    // One row per opponent in the order given; with none, the "popup.opponentbooked" dialog and the desk
    // steps back one screen.
    void CreateOpponentList(const std::vector<Boxer*>& opponents, const Boxer& playerBoxer, bool isMainEvent,
                            const std::string& eventName, int eventId);
    // The title chance in the tier the player chose.
    bool CanFightChamp(const Boxer& playerBoxer) const;

    const std::vector<std::unique_ptr<OpponentUI>>& Rows() const { return rows_; }

  private:
    void ClearRows();

    BookFightMenuUI& desk_;
    Control list_{"bookFight.opponents", ControlKind::List};
    std::vector<std::unique_ptr<OpponentUI>> rows_;
};

}  // namespace ringcraft
