// The fight-info screen and its list of upcoming fights, with the span texts the fight lists share.
#include "ui/screens/FightInfoViewUI.h"

#include <fmt/format.h>

#include "core/Fight.h"
#include "core/Format.h"
#include "core/GameHandler.h"
#include "core/TimeController.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/MainEventListUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// The list of upcoming events shown beside the fights.
MainEventListUI* EventList(UIHandler& ui) { return ui.ScreenAs<MainEventListUI>("events"); }

}  // namespace

std::string FightDaysText(TimeSpan span) {
    return span.Days() >= 1 ? CountedText("time.days", span.Days()) + ", " : "";
}

// Only the largest unit is written, and the days are left to FightDaysText. 3 hours 59 minutes
// gives the hours alone; 1 day 0 hours 20 minutes falls through to the minutes, so the two texts
// together read as 1 day and 20 minutes. A negative span passes both tests and ends at the last
// line.
std::string FightHoursText(TimeSpan span) {
    if (span.Hours() >= 1) return CountedText("injury.time.hours", span.Hours()) + " ";
    if (span.Minutes() >= 1) return CountedText("injury.time.minutes", span.Minutes()) + " ";
    return LessThanAMinute();
}

// The text key is built from the enumerator's name, so each result needs a matching "result."
// entry, and renaming an enumerator means renaming its key.
std::string PastEventResultText(FightResult result) {
    return Text(fmt::format("result.{}", ToString(result)));
}

// ---- upcoming fights ----

void FightListUI::Show() {
    UI::Show();
    Refresh();
}

void FightListUI::Hide() {
    UI::Hide();
    // Frees the controls, so pointers taken from Controls are no longer valid; Show builds the
    // rows anew.
    rows_.clear();
}

std::vector<Control*> FightListUI::Controls() {
    std::vector<Control*> out;
    for (auto& r : rows_)
        for (Control* c :
             {&r->row, &r->playerNick, &r->playerPicture, &r->opponentPicture, &r->info, &r->add})
            out.push_back(c);
    return out;
}

void FightListUI::Refresh() { CreateFightList(GameHandler::Instance()->PlayerData().UpcomingFights()); }

// The rows keep texts, picture ids and boxer IDs, with no reference into `fights`, so a later
// change to that list shows only after another Refresh.
void FightListUI::CreateFightList(std::vector<Fight>& fights) {
    rows_.clear();
    const DateTime now = DateTime::Now();
    for (std::size_t n = 0; n < fights.size(); ++n) {
        Fight& f = fights[n];
        const Boxer* player = f.PlayerBoxer();
        const Boxer* other = f.OtherBoxer();
        // A skipped fight still uses up its number, since n is the place in the list: with the
        // second of three skipped, the rows are 0 and 2.
        if (!player || !other) continue;
        auto r = std::make_unique<Row>();
        r->boxerId = player->ID;
        const std::string base = "fightInfo.row." + std::to_string(n);
        r->row = Control(base, ControlKind::ListRow);
        r->playerNick = Control(base + ".playerNick", ControlKind::Text, Quoted(player->NickName));
        r->playerPicture = Control(base + ".playerPicture", ControlKind::Image);
        r->playerPicture.value = player->ProfilePicture().id;
        r->opponentPicture = Control(base + ".opponentPicture", ControlKind::Image);
        r->opponentPicture.value = other->ProfilePicture().id;
        // A fight under a day away leaves the day part empty, as the history does.
        const TimeSpan left = f.TimeToHappen() - now;
        // For a fight whose time has already passed `left` is negative, and the text falls to the
        // less-than-a-minute wording.
        r->info =
            Control(base + ".info", ControlKind::Text,
                    FormatComposite(Text("fightInfo.fight"), {other->NickName, NumberText(f.Purse()),
                                                              FightDaysText(left), FightHoursText(left)}));
        r->add = Control(base + ".add", ControlKind::Button, Text("button.addfight"));
        r->add.AddListener([this] { Nav().OpenBookFightMenu(false, "", -1); });
        // Copied out so that the tap does not depend on the `player` pointer of this pass.
        const std::int32_t boxerId = player->ID;
        r->row.AddListener([this, boxerId] { OnFightBoxClicked(boxerId); });
        rows_.push_back(std::move(r));
    }
}

void FightListUI::OnFightBoxClicked(std::int32_t boxerId) { Nav().OpenBoxerInfoView(boxerId); }

// ---- the screen ----

FightInfoViewUI::FightInfoViewUI(UIHandler& nav, TimeController& allowance) : UI(nav), allowance_(allowance) {
    pointer_.visible = false;
    // Only the history and back buttons are wired here; Show and ShowTutorial each install their
    // own listener on the book button.
    history_.AddListener([this] { Nav().OpenEventHistory(); });
    back_.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

FightInfoViewUI::~FightInfoViewUI() {}

void FightInfoViewUI::SetupPage() {
    title_.text = Text("header.fightinfo");
    book_.text = Text("button.addevent");
    history_.text = Text("button.history");
    back_.text = Text("button.back");
    // The event list is a screen of its own, looked up by name at each use and passed over when
    // the lookup gives null. Hide has to close it again.
    if (MainEventListUI* list = EventList(Nav())) list->Show();
    FightList.Show();
}

void FightInfoViewUI::Show() {
    UI::Show();
    SetupPage();
    // Listeners add up, so the old one goes first: without this, a second showing would make one
    // tap run Book twice, and the tutorial's direct way would stay in place beside Book.
    book_.RemoveAllListeners();
    book_.AddListener([this] { Book(); });
    const bool tutorial = TutorialRunning();
    history_.interactable = !tutorial;
    book_.interactable = !tutorial;
    pointer_.visible = false;
}

void FightInfoViewUI::ShowTutorial() {
    UI::Show();
    SetupPage();
    history_.interactable = false;
    book_.interactable = true;
    book_.RemoveAllListeners();
    // Goes to the desk without the remaining-events test in Book, so the tutorial cannot end at
    // the wait dialog. The listener stays until the next Show replaces it.
    book_.AddListener([this] { Nav().OpenBookFightMenu(true, "-----", -1); });
    pointer_.visible = true;
}

void FightInfoViewUI::Hide() {
    if (MainEventListUI* list = EventList(Nav())) list->Hide();
    FightList.Hide();
    pointer_.visible = false;
    UI::Hide();
}

// Lists the fight rows but not the event list's controls, which belong to that other screen.
std::vector<Control*> FightInfoViewUI::Controls() {
    std::vector<Control*> out{&title_, &book_, &history_, &back_, &pointer_};
    for (Control* c : FightList.Controls()) out.push_back(c);
    return out;
}

void FightInfoViewUI::Book() {
    UIHandler& ui = Nav();
    if (ui.prefs().GetInt("remainingEvents") < 1) {
        // Both answers close the dialog first. The first adds events and stays on this screen, so
        // the player has to tap the book button again; the second leaves for the main menu.
        ui.ShowTimeDialog(
            "text.wait",
            [this] {
                Nav().HideDialog();
                allowance_.AddEventCount();
            },
            [this] {
                Nav().HideDialog();
                Nav().GoToMainMenu();
            });
        // The dialog answers later through its callbacks, so without this return the desk would
        // open at once.
        return;
    }
    ui.OpenBookFightMenu(true, "-----", -1);
}

}  // namespace ringcraft
