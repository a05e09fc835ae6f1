// The view of a matchmaker picked from its list: the fight negotiation and scheduling bars, hire and cancel.
#pragma once
#include "ui/screens/StaffViewUI.h"

namespace ringcraft {

class MatchMakerViewUI : public StaffViewUI {
  public:
    // Screen id "matchMakerView".
    explicit MatchMakerViewUI(UIHandler& nav) : StaffViewUI(nav, PersonType::MATCHMAKER, "matchMakerView") {}
};

}  // namespace ringcraft
