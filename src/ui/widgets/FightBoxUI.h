// One row of the fight history: the past fight it shows and its labels.
#pragma once
#include "core/Fight.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

struct FightBoxUI {
    Fight thisFight;
    Control row;
    Control opponentNick;  // "\"Nick\""
    Control playerNick;
    Control purse;   // "$1200"
    Control time;    // "2 days, 3 hours ago"
    Control result;  // the result's enumeration name
    Control card;    // opens the fight's card
};

}  // namespace ringcraft
