// The view of a physio picked from its list: the injury recovery and prevention bars, hire and cancel.
#pragma once
#include "ui/screens/StaffViewUI.h"

namespace ringcraft {

class PhysioViewUI : public StaffViewUI {
  public:
    // Screen id "physioView", navigation field PhysioView.
    PhysioViewUI() : StaffViewUI(PersonType::PHYSIO, "physioView", &UIHandler::PhysioView) {}
};

}  // namespace ringcraft
