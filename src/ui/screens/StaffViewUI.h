// What the four staff views share: the interested / not-interested panels, the person's value bars, and the
// hire and cancel buttons. CoachViewUI, PhysioViewUI, MatchMakerViewUI and PrManagerViewUI build on it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/screens/BoxerListUI.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class StaffViewUI : public UI {
  public:
    ~StaffViewUI() override;
    StaffViewUI(const StaffViewUI&) = delete;
    StaffViewUI& operator=(const StaffViewUI&) = delete;

    std::string Name() const override { return prefix_; }
    std::vector<Control*> Controls() override;

    // The interested panel when `interested`, else the not-interested one; cancel is usable when interested.
    void Show(bool interested);
    void Show() override { Show(true); }
    // The list's tutorial way in; the plain showing unless a view has more to say.
    virtual void ShowTutorial() { Show(true); }
    // Remembers the person; hire is closed for the collection's current member of this kind; the bars are
    // filled while the interested panel shows.
    void SetValues(std::int32_t personId);
    // The hire button: hands the person to the engagement of this kind.
    void Negotiate();
    // Closes the view and puts the list of this kind back at rest.
    void Cancel();

    PersonType type() const { return type_; }
    std::optional<std::int32_t> personId() const { return personId_; }

    Control interested;     // <prefix>.interested
    Control notInterested;  // <prefix>.notInterested
    // One fill bar per value, <prefix>.bar.<value name>: text the value, value the fill 0..1.
    std::vector<Control> bars;
    // What each value does, in numbers: <prefix>.bar.<value name>.help.
    std::vector<Control> helps;
    Control hireButton;    // <prefix>.hire
    Control cancelButton;  // <prefix>.cancel

  protected:
    // Registers itself with the navigation controller under `prefix`, its screen id.
    StaffViewUI(UIHandler& nav, PersonType type, std::string prefix);
    // Texts a view shows beside its bars (the coach's specialization).
    virtual std::vector<Control*> ExtraControls() { return {}; }
    virtual void FillExtras(const Json& /*values*/) {}

  private:
    void FillBars();

    PersonType type_;
    std::string prefix_;
    std::optional<std::int32_t> personId_;
};

}  // namespace ringcraft
