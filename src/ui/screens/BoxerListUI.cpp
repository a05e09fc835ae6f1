// The person list screen: building the boxes of its kind, picking one, and signing or engaging the person.
#include "ui/screens/BoxerListUI.h"

#include <algorithm>

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/NegotiateHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BoxerViewUI.h"
#include "ui/screens/StaffViewUI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/StaffListUI.h"

namespace ringcraft {

namespace {

// Builds one list of person boxes for a PersonType and routes the presses on them. Show and
// ShowTutorial set tutorialMode and call Refresh, which gathers the entries and has Build turn
// them into rows and action buttons. A pressed row goes through PressBox: the boxer list continues
// straight to Negotiate, while a staff list scrolls to the box and opens the matching view through
// ShowPersonView. The listeners hold positions in boxes, so they belong to the list as Build last
// made it.
const char* PrefixOf(PersonType type) {
    switch (type) {
        case PersonType::BOXER:
            return "boxers";
        case PersonType::COACH:
            return "coaches";
        case PersonType::PRMANAGER:
            return "prManagers";
        case PersonType::MATCHMAKER:
            return "matchMakers";
        case PersonType::PHYSIO:
            return "physios";
    }
    return "people";
}

// Works on a copy of the player's boxers, so the sort leaves the player's own order alone. The
// strongest comes first and equal statistics keep their order: 70, 85, 70 becomes the second, the
// first, then the third.
std::vector<PersonEntry> BoxerEntries() {
    std::vector<Boxer> boxers = GameHandler::Instance()->PlayerData().Boxers();
    std::stable_sort(boxers.begin(), boxers.end(),
                     [](const Boxer& a, const Boxer& b) { return a.overallStat > b.overallStat; });
    GameData* db = GameData::Instance();
    std::vector<PersonEntry> out;
    for (const Boxer& b : boxers) {
        PersonEntry e;
        e.ID = b.ID;
        e.LastName = b.LastName;
        // The picture comes from the database record with this ID; the player's own record
        // supplies it only when the lookup returns null.
        const Boxer* authored = db->GetBoxer(b.ID, false);
        e.picture = authored ? authored->ProfilePicture() : b.ProfilePicture();
        out.push_back(std::move(e));
    }
    return out;
}

constexpr const char* kCoachTutorialDialogs[] = {"popup.coach01", "popup.coach02", "popup.coach03",
                                                 "popup.coach04"};

}  // namespace

// backButton and secondChild are declared before prefix_ and are therefore initialised first.
// Reading prefix_ for their ids would touch a string that is not constructed yet, hence the
// separate PrefixOf calls.
BoxerListUI::BoxerListUI(UIHandler& nav, PersonType type)
    : UI(nav),
      backButton(std::string(PrefixOf(type)) + ".back", ControlKind::Button, Text("button.back")),
      secondChild(std::string(PrefixOf(type)) + ".info", ControlKind::Text),
      type_(type),
      prefix_(PrefixOf(type)) {
    secondChild.visible = false;
    backButton.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

BoxerListUI::~BoxerListUI() {}

std::string BoxerListUI::Name() const { return prefix_; }

// The pointers lead into boxes, so they hold only until the next Build clears that vector; ask
// again after a Refresh.
std::vector<Control*> BoxerListUI::Controls() {
    std::vector<Control*> out;
    for (auto& box : boxes) {
        out.push_back(&box.row);
        out.push_back(&box.action);
    }
    if (IsStaff()) out.push_back(&secondChild);
    out.push_back(&backButton);
    return out;
}

void BoxerListUI::Show() {
    // Clears what an earlier ShowTutorial left set, so a normal visit opens the normal views.
    tutorialMode = false;
    Refresh();
    UI::Show();
}

void BoxerListUI::ShowTutorial() {
    UIHandler& ui = Nav();
    if (ui.Screen("cashBox")) ui.Screen("cashBox")->Show();
    tutorialMode = true;
    Refresh();
    UI::Show();
}

void BoxerListUI::Refresh() {
    backButton.text = Text("button.back");  // the language may have changed since the last showing
    Build(IsStaff() ? StaffListUI::Entries(type_) : BoxerEntries());
    manualScroll = true;
    scrollTarget = 0.0f;
    rightMargin = 10.0f;
    if (IsStaff()) {
        secondChild.visible = true;
        secondChild.value = Json();
        // Each box takes 220 plus a gap of 10, with 20 at the end: three boxes give 660 + 30 + 20
        // = 710.
        const float n = static_cast<float>(boxes.size());
        contentWidth = 220.0f * n + 10.0f * n + 20.0f;
    }
}

void BoxerListUI::Build(std::vector<PersonEntry> entries) {
    boxes.clear();
    boxes.reserve(entries.size());
    const std::string actionName = IsStaff() ? "hire" : "sign";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        BoxerBoxUI box;
        box.person = std::move(entries[i]);
        const std::string id = std::to_string(box.person.ID);
        box.row = Control(prefix_ + ".row." + id, ControlKind::ListRow, box.person.LastName);
        box.row.value =
            Json{{"picture", box.person.picture.id}, {"outline", box.person.outlined}, {"dir", 0}};
        // Captures the index and not the box's address, because the local box is moved into the
        // vector afterwards.
        box.row.AddListener([this, i] { PressBox(i); });
        box.action = Control(prefix_ + "." + actionName + "." + id, ControlKind::Button,
                             Text(IsStaff() ? "button.hire" : "button.sign"));
        // The current member of staff cannot be engaged again.
        box.action.interactable = !(IsStaff() && StaffListUI::IsCurrent(type_, box.person.ID));
        box.action.AddListener([this, i] { Negotiate(i); });
        boxes.push_back(std::move(box));
    }
}

// An index past the end is ignored. Otherwise every box gets a direction, so the one grown by an
// earlier press shrinks again, and the value is mirrored into the row's JSON.
void BoxerListUI::PressBox(std::size_t i) {
    if (i >= boxes.size()) return;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        boxes[k].dir = k == i ? 1 : -1;
        boxes[k].row.value["dir"] = boxes[k].dir;
    }
    if (!IsStaff()) {
        Negotiate(i);
        return;
    }
    const std::size_t n = boxes.size();
    // The last two boxes need extra room on the right to be able to reach the left edge. With five
    // boxes, pressing index 4 gives a margin of 250, a width of 1000 + 50 + 250 + 70 = 1370 and a
    // target of -840; index 3 gives 125, 1245 and -630.
    rightMargin = i + 1 == n ? 250.0f : (i + 2 == n ? 125.0f : 10.0f);
    contentWidth = 200.0f * n + 10.0f * n + rightMargin + 70.0f;
    scrollTarget = -210.0f * static_cast<float>(i);
    manualScroll = false;
    ShowPersonView(boxes[i].person);
}

void BoxerListUI::ShowPersonView(const PersonEntry& person) {
    // The list's own pane carries the person's values until the view of that kind exists.
    secondChild.visible = false;
    secondChild.value = StaffListUI::Values(type_, person.ID);
    secondChild.text = person.LastName;
    // A coach's pane shows the specialization line in place of the last name when the values carry
    // that key.
    if (type_ == PersonType::COACH && secondChild.value.contains("Specilization"))
        secondChild.text = FormatComposite(Text("var.specialization"),
                                           {secondChild.value["Specilization"].get<std::string>()});
    UIHandler& ui = Nav();
    UI* view = nullptr;
    switch (type_) {
        case PersonType::COACH:
            view = ui.Screen("coachView");
            break;
        case PersonType::PHYSIO:
            view = ui.Screen("physioView");
            break;
        case PersonType::MATCHMAKER:
            view = ui.Screen("matchMakerView");
            break;
        case PersonType::PRMANAGER:
            view = ui.Screen("prManagerView");
            break;
        case PersonType::BOXER:
            break;
    }
    // The cast also gives null when no screen was found or the kind is BOXER, and control then
    // falls through to the code below.
    if (auto* staffView = dynamic_cast<StaffViewUI*>(view)) {
        // Always as interested; the tutorial list uses the view's tutorial showing.
        if (tutorialMode)
            staffView->ShowTutorial();
        else
            staffView->Show(true);
        staffView->SetValues(person.ID);
        return;
    }
    if (view) {
        if (auto* boxerView = dynamic_cast<BoxerViewUI*>(view)) boxerView->SetPersonId(person.ID);
        view->Show();
    }
    // Reached only when no StaffViewUI took the person; such a view has its own ShowTutorial, so
    // the dialogs are not started twice.
    if (tutorialMode && type_ == PersonType::COACH) ShowCoachTutorialDialogs(0);
}

// Each dialog's callback opens the next one with index + 1, and index 4 ends the chain.
void BoxerListUI::ShowCoachTutorialDialogs(int index) {
    UIHandler& ui = Nav();
    if (index >= 4) return;
    ui.ShowDialog(kCoachTutorialDialogs[index], [this, index] {
        // HideDialog does not name a dialog, so the current one is closed before the next is
        // opened.
        Nav().HideDialog();
        ShowCoachTutorialDialogs(index + 1);
    });
}

void BoxerListUI::Negotiate(std::size_t i) {
    if (i >= boxes.size()) return;
    // Taken by value, so nothing below depends on boxes staying as they are.
    const std::int32_t id = boxes[i].person.ID;
    if (IsStaff()) {
        StaffListUI::Hire(type_, id);
        return;
    }
    GameData* db = GameData::Instance();
    NegotiateHandler* negotiate = NegotiateHandler::Instance();

    const Boxer* boxer = db->GetBoxer(id, true);
    if (!boxer) return;
    // The boxer view signs it when it exists.
    UIHandler& ui = Nav();
    // SetValues must come first, because the view's Negotiate works from the ID stored there.
    if (auto* view = dynamic_cast<BoxerViewUI*>(ui.Screen("boxerView"))) {
        view->SetValues(*boxer);
        view->Negotiate();
        return;
    }
    const Boxer copy = *boxer;  // the negotiation may rebuild the lists the pointer lives in
    negotiate->TalkToBoxer(copy);
}

}  // namespace ringcraft
