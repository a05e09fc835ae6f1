// The view of a PR manager picked from its list: the boxing and promoter followers bars, hire and cancel.
#pragma once
#include "ui/screens/StaffViewUI.h"

namespace ringcraft {

class PrManagerViewUI : public StaffViewUI {
  public:
    // Screen id "prManagerView".
    explicit PrManagerViewUI(UIHandler& nav) : StaffViewUI(nav, PersonType::PRMANAGER, "prManagerView") {}
};

}  // namespace ringcraft
