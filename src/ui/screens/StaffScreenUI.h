// The staff screen: the four current staff of the collection, the way into each staff list, and the
// confirmation that engages all four.
#pragma once
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class UnloackCardList;

class StaffScreenUI : public UI {
  public:
    // Registers itself as the navigation controller's StaffScreenView.
    StaffScreenUI(UIHandler& nav, Scheduler& scheduler, UnloackCardList& cards);
    ~StaffScreenUI() override;
    StaffScreenUI(const StaffScreenUI&) = delete;
    StaffScreenUI& operator=(const StaffScreenUI&) = delete;

    std::string Name() const override { return "staff"; }
    std::vector<Control*> Controls() override;
    // Fills the four staff; in the tutorial the buttons start disabled and the marker shows.
    void Show() override;
    void Hide() override;

    // 1 coaches, 2 physios, 3 matchmakers, 4 PR managers.
    void StaffButtonclicked(int screenID);
    void OfferAllTheCurrentStaff();
    void StaffScreenBackButtonClciked();

    int currentStaffScreenID = 0;
    // Buttons showing the first name (value: the picture id): staff.coach, staff.physio, staff.matchMaker,
    // staff.prManager.
    Control coachButton;
    Control physioButton;
    Control matchMakerButton;
    Control prManagerButton;
    Control confirmButton;   // staff.confirm
    Control backButton;      // staff.back
    Control coachesButton;   // staff.coaches: the coaches the player has engaged so far
    Control tutorialMarker;  // staff.marker

  private:
    void Refresh();
    Routine TutorialDelay();

    Scheduler& scheduler_;
    UnloackCardList& cards_;
    Scheduler::Id delay_ = 0;
};

}  // namespace ringcraft
