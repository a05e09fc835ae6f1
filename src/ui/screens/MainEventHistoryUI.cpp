// The event history rows: name, both boxers, the date, and the ways to the past event page and the review.
#include "ui/screens/MainEventHistoryUI.h"

#include <set>

#include "core/Boxer.h"
#include "core/GameHandler.h"
#include "events/UpcomingEvents.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// Lists the player's past events as rows that lead to the event page and to the review. Show,
// Refresh and both CreatePastEvenList overloads end in Build, which drops the old rows and makes
// new ones from the event list, optionally for one boxer. Show and Refresh take that boxer from
// boxerId_, while the overloads use only what they are given. Controls hands out pointers into the
// rows, so they are good only until the next Build or Hide.
MainEventHistoryUI::MainEventHistoryUI(UIHandler& nav) : UI(nav) {
    back_.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

MainEventHistoryUI::~MainEventHistoryUI() {}

void MainEventHistoryUI::SetBoxer(const Boxer* boxer) {
    boxerId_ = boxer ? std::optional<std::int32_t>(boxer->ID) : std::nullopt;
}

void MainEventHistoryUI::Show() {
    UI::Show();
    title_.text = Text("header.eventhistory");
    empty_.text = Text("eventHistory.empty");
    back_.text = Text("button.back");
    Refresh();
}

// The choice stays in boxerId_ after Hide, so a later plain Show still lists this boxer alone
// until SetBoxer is called with null or another boxer.
void MainEventHistoryUI::ShowBoxerEvent(const Boxer& boxer) {
    SetBoxer(&boxer);
    Show();
}

void MainEventHistoryUI::Hide() {
    UI::Hide();
    rows_.clear();
}

std::vector<Control*> MainEventHistoryUI::Controls() {
    std::vector<Control*> out{&title_};
    // The rows are held by unique_ptr, so these addresses stay put even when the vector grows.
    for (auto& r : rows_)
        for (Control* c : {&r->row, &r->name, &r->playerPicture, &r->opponentPicture, &r->date, &r->review})
            out.push_back(c);
    // The empty notice is always in the list; only its visibility changes, and it is judged from
    // the current rows on each call.
    empty_.visible = rows_.empty();
    out.push_back(&empty_);
    out.push_back(&back_);
    return out;
}

void MainEventHistoryUI::Refresh() { Build(GameHandler::Instance()->PlayerData().PastEvents(), boxerId_); }

void MainEventHistoryUI::CreatePastEvenList(std::vector<UpcomingEvents>& events) {
    Build(events, std::nullopt);
}

// Leaves boxerId_ untouched, so the next Refresh goes back to the stored choice.
void MainEventHistoryUI::CreatePastEvenList(std::vector<UpcomingEvents>& events, const Boxer& boxer) {
    Build(events, boxer.ID);
}

void MainEventHistoryUI::Build(std::vector<UpcomingEvents>& events, std::optional<std::int32_t> boxerId) {
    rows_.clear();
    const std::vector<Fight>& past = GameHandler::Instance()->PlayerData().PastFights();

    std::set<std::string> used;
    // Walks from the back so that the entry added last comes first.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        const UpcomingEvents& e = *it;
        const Fight& main = e.mainFight();
        if (!IsAmong(past, main)) continue;
        const Boxer* player = main.PlayerBoxer();
        const Boxer* other = main.OtherBoxer();
        // Both boxers are needed for the pictures below, so an event missing either gets no row.
        if (!player || !other) continue;
        // Only the player's side is compared: an event in which the chosen boxer was the opponent
        // is left out.
        if (boxerId && player->ID != *boxerId) continue;
        auto r = std::make_unique<Row>();
        r->thisFight = main;
        r->eventId = e.MainEventId();
        r->eventName = e.upEventsName();
        // Two events may share an ID; the later row gets a suffix so every control id stays unique.
        std::string base = "eventHistory.row." + std::to_string(r->eventId);
        // The insert fails while the id is taken, so the loop tries suffixes from 2 up. Three
        // events with ID 7 get the endings 7, 7-2 and 7-3, the newest keeping the plain one.
        for (int k = 2; !used.insert(base).second; ++k)
            base = "eventHistory.row." + std::to_string(r->eventId) + "-" + std::to_string(k);
        r->row = Control(base, ControlKind::ListRow);
        r->name = Control(base + ".name", ControlKind::Text, "<color=green>" + e.upEventsName() + "</Color>");
        r->playerPicture = Control(base + ".playerPicture", ControlKind::Image);
        r->playerPicture.value = player->ProfilePicture().id;
        r->opponentPicture = Control(base + ".opponentPicture", ControlKind::Image);
        r->opponentPicture.value = other->ProfilePicture().id;
        r->date = Control(base + ".date", ControlKind::Text,
                          main.TimeToHappen().ToString(DateFormat("format.date", "dd/MM/yyyy")));
        r->review = Control(base + ".review", ControlKind::Button, Text("button.review"));
        // The listeners capture copies of the name and ID, because a reference into the event list
        // could go stale before the row is pressed.
        const std::string name = e.upEventsName();
        const std::int32_t id = e.MainEventId();
        r->row.AddListener([this, name, id] { Nav().OpenUndercardPastEventInfoView(name, id); });
        r->review.AddListener([this, name, id] { Nav().OpenMainEventReview(name, id); });
        rows_.push_back(std::move(r));
    }
}

}  // namespace ringcraft
