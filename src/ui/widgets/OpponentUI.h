// One row of the booking desk's opponent list: who the opponent is and the control that opens the offer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/widgets/Control.h"

namespace ringcraft {

class Boxer;
class BookFightMenuUI;

class OpponentUI {
  public:
    explicit OpponentUI(BookFightMenuUI& desk) : desk_(desk) {}

    // Fills the row for `oppo`; its book control opens the offer of `oppo` against `playerBoxer` with this
    // booking context. Controls are "bookFight.opponent.<id>" (the book control) and
    // "bookFight.opponent.<id>.<part>".
    void Setup(const Boxer& oppo, const Boxer& playerBoxer, bool isMainEvent, const std::string& eventName,
               int eventId);
    // Records a back action that reopens this offer, then opens the offer pane.
    void OnAddOpponentClick(bool isMainEvent, const std::string& eventName, int eventId);

    std::vector<Control*> Controls();

    std::int32_t OpponentId() const { return opponentId_; }
    std::int32_t PlayerBoxerId() const { return playerId_; }

    Control nickName;
    Control rank;
    Control style;
    // Value: the profile picture id; textColor "grey" when the opponent is one of the player's own boxers.
    Control picture;
    Control stat;
    Control followers;
    Control lastName;
    Control bookButton;

  private:
    BookFightMenuUI& desk_;
    std::int32_t opponentId_ = -1;
    std::int32_t playerId_ = -1;
};

}  // namespace ringcraft
