// The coach view: the specialization line and the tutorial's walk through what a coach does.
#include "ui/screens/CoachViewUI.h"

#include "core/Format.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Adds the specialization line and a guided tutorial to the general staff view. ShowTutorial opens
// the view as interested and starts a chain of four dialogs, in which closing one opens the next.
constexpr const char* kTutorialDialogs[] = {"popup.coach01", "popup.coach02", "popup.coach03",
                                            "popup.coach04"};

}  // namespace

CoachViewUI::CoachViewUI(UIHandler& nav) : StaffViewUI(nav, PersonType::COACH, "coachView") {}

void CoachViewUI::FillExtras(const Json& values) {
    // Without the key the line is still written, with an empty name.
    const std::string name =
        values.contains("Specilization") ? values["Specilization"].get<std::string>() : "";
    specialization.text = FormatComposite(Nav().language().GetText("var.specialization"), {name});
}

void CoachViewUI::ShowTutorial() {
    Show(true);
    if (interested.visible) ShowTutorialDialog(0);
}

void CoachViewUI::ShowTutorialDialog(int index) {
    UIHandler& ui = Nav();
    // Index 4 ends the chain and keeps the array access in range.
    if (index >= 4) return;
    ui.ShowDialog(kTutorialDialogs[index], [this, index] {
        Nav().HideDialog();
        ShowTutorialDialog(index + 1);
    });
}

}  // namespace ringcraft
