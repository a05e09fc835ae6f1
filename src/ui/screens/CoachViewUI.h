// The view of a coach picked from the coach list: four value bars, the specialization, hire and cancel.
#pragma once
#include "ui/screens/StaffViewUI.h"

namespace ringcraft {

class CoachViewUI : public StaffViewUI {
  public:
    // Screen id "coachView".
    explicit CoachViewUI(UIHandler& nav);

    // Shown as interested, then the four coach dialogs one after another, each closed by its button.
    void ShowTutorial() override;

    Control specialization{"coachView.specialization", ControlKind::Text};

  protected:
    std::vector<Control*> ExtraControls() override { return {&specialization}; }
    void FillExtras(const Json& values) override;

  private:
    void ShowTutorialDialog(int index);
};

}  // namespace ringcraft
