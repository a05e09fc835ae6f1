// The staff views' shared behaviour: panels, value bars, hiring and cancelling.
#include "ui/screens/StaffViewUI.h"

#include <algorithm>
#include <cmath>

#include "shell/LanguageHandler.h"
#include "ui/widgets/HelpTip.h"
#include "ui/widgets/StaffListUI.h"

namespace ringcraft {

namespace {

// Every staff value the content authors stays within 0..100.
constexpr float kBarMaximum = 100.0f;

}  // namespace

// The control ids are built from prefix before it is moved into prefix_. That holds because
// prefix_ is declared after the controls, and members initialise in declaration order.
// Registration waits for the body, when prefix_, which Name() returns, is set.
StaffViewUI::StaffViewUI(UIHandler& nav, PersonType type, std::string prefix)
    : UI(nav),
      interested(prefix + ".interested", ControlKind::Image),
      notInterested(prefix + ".notInterested", ControlKind::Image),
      hireButton(prefix + ".hire", ControlKind::Button, Text("button.hire")),
      cancelButton(prefix + ".cancel", ControlKind::Button, Text("button.cancel")),
      type_(type),
      prefix_(std::move(prefix)) {
    hireButton.AddListener([this] { Negotiate(); });
    cancelButton.AddListener([this] { Cancel(); });
    Nav().RegisterScreen(this);
}

StaffViewUI::~StaffViewUI() {}

// The pointers to bars and helps lead into vectors that FillBars clears and refills, so a list
// taken before Show or SetValues must be fetched again afterwards.
std::vector<Control*> StaffViewUI::Controls() {
    std::vector<Control*> out{&interested, &notInterested};
    if (interested.visible) {
        for (Control& bar : bars) out.push_back(&bar);
        for (Control& help : helps) out.push_back(&help);
        for (Control* c : ExtraControls()) out.push_back(c);
    }
    out.push_back(&hireButton);
    out.push_back(&cancelButton);
    return out;
}

void StaffViewUI::Show(bool isInterested) {
    UI::Show();
    hireButton.text = Text("button.hire");
    cancelButton.text = Text("button.cancel");
    interested.visible = isInterested;
    notInterested.visible = !isInterested;
    cancelButton.interactable = isInterested;
    if (isInterested) FillBars();
}

// Works before or after Show: called first, the id is kept and Show fills the bars; called while
// the interested panel is up, the bars are refilled at once.
void StaffViewUI::SetValues(std::int32_t id) {
    personId_ = id;
    hireButton.interactable = !StaffListUI::IsCurrent(type_, id);
    if (interested.visible) FillBars();
}

void StaffViewUI::FillBars() {
    bars.clear();
    helps.clear();
    if (!personId_) return;
    const Json values = StaffListUI::Values(type_, *personId_);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Values that are not numbers get no bar, but FillExtras still receives them in the full
        // set.
        if (!it->is_number()) continue;
        const float v = it->get<float>();
        Control bar(prefix_ + ".bar." + it.key(), ControlKind::FillBar, NumberText(std::lround(v)));
        // Only the fill is clamped: 45.5 rounds to 46 for the text and fills to 0.455, while 120
        // would stay 120 in the text and fill to 1.
        bar.value = FloatToJson(std::clamp(v / kBarMaximum, 0.0f, 1.0f));
        // Reads bar.id, so it has to run before the bar is moved into the list. An empty help id
        // means this value has no help.
        if (Control help = StaffValueHelp(Nav(), bar.id, it.key()); !help.id.empty())
            helps.push_back(std::move(help));
        bars.push_back(std::move(bar));
    }
    FillExtras(values);
}

void StaffViewUI::Negotiate() {
    if (personId_) StaffListUI::Hire(type_, *personId_);
}

void StaffViewUI::Cancel() {
    Hide();
    UIHandler& ui = Nav();
    UI* list = nullptr;
    switch (type_) {
        case PersonType::COACH:
            list = ui.Screen("coaches");
            break;
        case PersonType::PHYSIO:
            list = ui.Screen("physios");
            break;
        case PersonType::MATCHMAKER:
            list = ui.Screen("matchMakers");
            break;
        case PersonType::PRMANAGER:
            list = ui.Screen("prManagers");
            break;
        // No staff list is looked up for this kind, so list stays null and the refresh below is
        // skipped.
        case PersonType::BOXER:
            break;
    }
    // Rebuilding puts the boxes back to rest and shows the list's own pane again.
    if (auto* l = dynamic_cast<BoxerListUI*>(list); l && l->IsShown()) l->Refresh();
}

}  // namespace ringcraft
