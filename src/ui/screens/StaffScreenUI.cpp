// The staff screen: shows the collection's current staff and hands each choice to the lists and the hiring.
#include "ui/screens/StaffScreenUI.h"

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/UnloackCardList.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BoxerListUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// The database's record wins: the collection's copy may be older than the authored picture and name.
template <typename T>
void Fill(Control& button, const T& current, T* authored) {
    // Both arms are lvalues of the same record type, so the reference binds to the chosen one
    // without a copy. When the lookup gives null, the collection's own copy is shown.
    const T& shown = authored ? *authored : current;
    button.text = shown.FirstName;
    button.value = shown.ProfilePicture().id;
}

// Numbers handed to setTutorialStep: 9 once the delay after showing has run out, 10 once the four
// staff have been engaged.
constexpr int kTutorialScreenOnStaff = 9;
constexpr int kTutorialScreenAfterStaff = 10;

}  // namespace

StaffScreenUI::StaffScreenUI(UIHandler& nav, Scheduler& scheduler, UnloackCardList& cards)
    : UI(nav),
      coachButton("staff.coach", ControlKind::Button),
      physioButton("staff.physio", ControlKind::Button),
      matchMakerButton("staff.matchMaker", ControlKind::Button),
      prManagerButton("staff.prManager", ControlKind::Button),
      confirmButton("staff.confirm", ControlKind::Button, Text("button.confirm")),
      backButton("staff.back", ControlKind::Button, Text("button.back")),
      coachesButton("staff.coaches", ControlKind::Button, Text("staff.coaches")),
      tutorialMarker("staff.marker", ControlKind::Image),
      scheduler_(scheduler),
      cards_(cards) {
    tutorialMarker.visible = false;
    // The number passed here is the one StaffButtonclicked switches on, so both places must agree:
    // 2, for example, has to mean the physios in each.
    coachButton.AddListener([this] { StaffButtonclicked(1); });
    physioButton.AddListener([this] { StaffButtonclicked(2); });
    matchMakerButton.AddListener([this] { StaffButtonclicked(3); });
    prManagerButton.AddListener([this] { StaffButtonclicked(4); });
    confirmButton.AddListener([this] { OfferAllTheCurrentStaff(); });
    backButton.AddListener([this] { StaffScreenBackButtonClciked(); });
    coachesButton.AddListener([this] { Nav().OpenCoachInventory(); });
    Nav().RegisterScreen(this);
}

// The delay routine writes to this object's members, so it must not resume once the screen is
// gone.
StaffScreenUI::~StaffScreenUI() { scheduler_.Stop(delay_); }

std::vector<Control*> StaffScreenUI::Controls() {
    return {&coachButton,   &physioButton, &matchMakerButton, &prManagerButton,
            &confirmButton, &backButton,   &coachesButton,    &tutorialMarker};
}

void StaffScreenUI::Refresh() {
    GameData* db = GameData::Instance();
    Fill(coachButton, cards_.CurrentSelectedCoach(), db->GetCoach(cards_.CurrentSelectedCoach().ID));
    Fill(physioButton, cards_.CurrentSelectedPhysio(), db->GetPhysio(cards_.CurrentSelectedPhysio().ID));
    Fill(matchMakerButton, cards_.CurrentSelectedMatchMaker(),
         db->GetMatchMaker(cards_.CurrentSelectedMatchMaker().ID));
    Fill(prManagerButton, cards_.CurrentSelectedPRManager(),
         db->GetPRManager(cards_.CurrentSelectedPRManager().ID));
}

void StaffScreenUI::Show() {
    Refresh();
    UI::Show();
    // Read at every showing: the language may have changed since.
    confirmButton.text = Text("button.confirm");
    backButton.text = Text("button.back");
    coachesButton.text = Text("staff.coaches");
    UIHandler& ui = Nav();
    const bool tutorial = ui.TutorialRunning();
    // In the tutorial back, coaches and confirm start closed, and TutorialDelay reopens confirm
    // alone; the four staff buttons are left as they are.
    backButton.interactable = !tutorial;
    // A null result from Screen turns into false, so the button shows only when there is a coach
    // inventory screen to open.
    coachesButton.visible = ui.Screen("coachInventory");
    coachesButton.interactable = !tutorial;
    confirmButton.interactable = !tutorial;
    tutorialMarker.visible = tutorial;
    // Showing twice without a Hide in between would otherwise leave two delays running, with only
    // the newer one's id kept for stopping.
    scheduler_.Stop(delay_);
    delay_ = tutorial ? scheduler_.Start(TutorialDelay()) : 0;
}

void StaffScreenUI::Hide() {
    UI::Hide();
    // A screen left within the first second of the tutorial must neither report its step nor
    // enable confirm later.
    scheduler_.Stop(delay_);
    delay_ = 0;
}

Routine StaffScreenUI::TutorialDelay() {
    co_await WaitRealSeconds{1};
    // Cleared before the callback: if the tutorial step hides this screen, Hide no longer asks the
    // scheduler to stop the very routine that is running.
    delay_ = 0;
    if (UIHandler& ui = Nav(); ui.setTutorialStep) ui.setTutorialStep(kTutorialScreenOnStaff);
    confirmButton.interactable = true;
}

// Hides this screen and the main menu button first, then picks the list by number: in the tutorial
// by calling the list screen directly, otherwise through the navigation's Open methods.
void StaffScreenUI::StaffButtonclicked(int screenID) {
    UIHandler& ui = Nav();
    Hide();
    if (ui.Screen("mainMenuButton")) ui.Screen("mainMenuButton")->Hide();
    currentStaffScreenID = screenID;
    if (ui.TutorialRunning()) {
        // The navigation refuses the lists in the tutorial; the tutorial shows them its own way.
        UI* list = screenID == 1   ? ui.Screen("coaches")
                   : screenID == 2 ? ui.Screen("physios")
                   : screenID == 3 ? ui.Screen("matchMakers")
                   : screenID == 4 ? ui.Screen("prManagers")
                                   : nullptr;
        // The cast gives null for a null list as well as for a screen of another type, so a number
        // outside 1 to 4 opens nothing here.
        if (auto* people = dynamic_cast<BoxerListUI*>(list)) people->ShowTutorial();
        return;
    }
    switch (screenID) {
        case 1:
            ui.OpenCoachesMenu();
            break;
        case 2:
            ui.OpenPhysioMenu();
            break;
        case 3:
            ui.OpenMatchMakerMenu();
            break;
        case 4:
            ui.OpenPRManagerMenu();
            break;
        default:
            break;
    }
}

// Engages all four in turn, then moves on: the tutorial goes to its next step, a normal game to
// the main menu. The screen hides last in both cases.
void StaffScreenUI::OfferAllTheCurrentStaff() {
    GameHandler* gh = GameHandler::Instance();
    // Copies: a hire may rebuild the collection's records while it runs.
    const Coach coach = cards_.CurrentSelectedCoach();
    const Physio physio = cards_.CurrentSelectedPhysio();
    const MatchMaker matchMaker = cards_.CurrentSelectedMatchMaker();
    const PRManager prManager = cards_.CurrentSelectedPRManager();
    gh->AddCoach(coach);
    gh->AddPhysio(physio);
    gh->AddMatchMaker(matchMaker);
    gh->AddPRManager(prManager);
    UIHandler& ui = Nav();
    if (ui.TutorialRunning()) {
        if (ui.setTutorialStep) ui.setTutorialStep(kTutorialScreenAfterStaff);
    } else {
        ui.GoToMainMenu();
    }
    Hide();
}

void StaffScreenUI::StaffScreenBackButtonClciked() {
    UIHandler& ui = Nav();
    ui.HideEverything();
    ui.GoToMainMenu();
}

}  // namespace ringcraft
