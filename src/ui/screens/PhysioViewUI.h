// The view of a physio picked from its list: the injury recovery and prevention bars, hire and cancel.
#pragma once
#include "ui/screens/StaffViewUI.h"

namespace ringcraft {

class PhysioViewUI : public StaffViewUI {
  public:
    // Screen id "physioView".
    explicit PhysioViewUI(UIHandler& nav) : StaffViewUI(nav, PersonType::PHYSIO, "physioView") {}
};

}  // namespace ringcraft
