// The upcoming-events list: rows with the main fight's boxers and time, the skip control with its periodic
// check, the confirmation box, and the skip itself.
#include "ui/screens/MainEventListUI.h"

#include <set>

#include "core/DateTime.h"
#include "core/GameHandler.h"
#include "core/TimeController.h"
#include "events/EventRules.h"
#include "events/UpcomingEvents.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {}  // namespace

// Shows the player's upcoming events and sells a skip of their waiting time. CreateFightList
// builds a row for each event whose main fight is still upcoming and starts a timed check that
// keeps its skip control up to date. Pressing skip opens the confirmation box, whose yes leads
// through ConfirmSkip to SkipFightForMinutes and a rebuilt list. Between these steps an event is
// remembered by ID and main fight time and looked up afresh, not held by pointer. The checks do
// point into the rows, so they must be stopped before the rows are dropped.
MainEventListUI::MainEventListUI(UIHandler& nav, Scheduler& scheduler, BankHandler& bank,
                                 const TimeController& allowance)
    : UI(nav), scheduler_(scheduler), bank_(bank), allowance_(allowance) {
    for (Control* c : {&confirmText_, &confirmYes_, &confirmNo_}) c->visible = false;
    confirmYes_.AddListener([this] { ConfirmSkip(); });
    confirmNo_.AddListener([this] { CloseConfirmation(); });
    Nav().RegisterScreen(this);
}

// The checks use this object and its row controls, so none may still be scheduled once the members
// are destroyed.
MainEventListUI::~MainEventListUI() { StopChecks(); }

void MainEventListUI::Show() {
    UI::Show();
    Refresh();
}

void MainEventListUI::Hide() {
    // Has to come before the rows are cleared, since each running check writes to its row's skip
    // control.
    StopChecks();
    CloseConfirmation();
    rows_.clear();
    UI::Hide();
}

std::vector<Control*> MainEventListUI::Controls() {
    // The allowance clock changes every frame; read it whenever the screen is looked at.
    countdown_.text = allowance_.countDownText;
    remaining_.text = NumberText(allowance_.EventCountLeft);
    std::vector<Control*> out{&countdown_, &remaining_};
    for (auto& r : rows_)
        for (Control* c : {&r->row, &r->playerNick, &r->playerCard, &r->opponentCard, &r->opponentNick,
                           &r->time, &r->date, &r->skip})
            out.push_back(c);
    // The box is part of the screen only while an event is pending.
    if (pending_)
        for (Control* c : {&confirmText_, &confirmYes_, &confirmNo_}) out.push_back(c);
    return out;
}

void MainEventListUI::Refresh() { CreateFightList(GameHandler::Instance()->PlayerData().UpcomingEvents()); }

// Rebuilding does not touch pending_, so an open confirmation box survives a refresh; its key is
// looked up again when the player answers.
void MainEventListUI::CreateFightList(std::vector<UpcomingEvents>& events) {
    // The checks point at the rows' controls: stop them before the rows go.
    StopChecks();
    rows_.clear();
    const std::vector<Fight>& upcoming = GameHandler::Instance()->PlayerData().UpcomingFights();
    const std::string skipLabel = Text("button.skip");
    std::set<std::string> usedIds;
    for (UpcomingEvents& event : events) {
        const Fight& main = event.mainFight();
        if (!IsAmong(upcoming, main)) continue;
        auto r = std::make_unique<Row>();
        r->thisFight = main;
        r->eventId = event.MainEventId();
        r->mainFightTime = main._timeToHappen;
        r->eventName = event.upEventsName();

        // Two events may share an ID; their rows still need ids of their own.
        std::string base = "events.row." + std::to_string(r->eventId);
        // Counts up from 2 until an unused id turns up: two events with ID 7 get the endings 7 and
        // 7-2, in list order.
        for (int n = 2; usedIds.count(base); ++n)
            base = "events.row." + std::to_string(r->eventId) + "-" + std::to_string(n);
        usedIds.insert(base);

        // Either boxer may be null here. The row is still made, with an empty nickname and no
        // picture value on that side.
        const Boxer* player = main.PlayerBoxer();
        const Boxer* other = main.OtherBoxer();
        const DateTime when = main.TimeToHappen();
        r->row = Control(base, ControlKind::ListRow, r->eventName);
        r->playerNick = Control(base + ".playerNick", ControlKind::Text, player ? player->NickName : "");
        r->playerCard = Control(base + ".playerCard", ControlKind::Image);
        if (player) r->playerCard.value = player->CardPicture().id;
        r->opponentCard = Control(base + ".opponentCard", ControlKind::Image);
        if (other) r->opponentCard.value = other->CardPicture().id;
        r->opponentNick = Control(base + ".opponentNick", ControlKind::Text, other ? other->NickName : "");
        r->time =
            Control(base + ".time", ControlKind::Text, when.ToString(DateFormat("format.time", "hh:mm tt")));
        r->date = Control(base + ".date", ControlKind::Text,
                          when.ToString(DateFormat("format.date", "dd/MM/yyyy")));
        r->skip = Control(base + ".skip", ControlKind::Button, skipLabel);

        // The key and name are captured by value, so the listeners do not depend on where the
        // event sits in the list when they run.
        const EventKey key{r->eventId, r->mainFightTime};
        const std::string name = r->eventName;
        r->row.AddListener([this, name, key] { Nav().OpenUndercardEventInfoView(name, key.id); });
        // Attached in every case, so a control the periodic check enables later works at once.
        r->skip.AddListener([this, key] {
            if (const UpcomingEvents* e = Find(key)) CreateConfirmationDialouge(*e);
        });
        // Set at once because the check waits a full interval before its first look; otherwise the
        // control would show a wrong state for two seconds.
        r->skip.interactable = IsSkipFightTime(event);
        // The check keeps the address of the skip control. That address survives the move into
        // rows_ because only the unique_ptr moves, not the row it owns.
        r->check = scheduler_.Start(TwoSeconedCheck(key.id, key.time, &r->skip));
        rows_.push_back(std::move(r));
    }
}

bool MainEventListUI::IsSkipFightTime(const UpcomingEvents& event) const {
    return EventRules::IsSkipFightTime(bank_, event, TutorialRunning());
}

// Tests only the time left, and exactly the limit is already too close. Money and the tutorial are
// left to IsSkipFightTime, which ConfirmSkip asks again.
void MainEventListUI::CreateConfirmationDialouge(const UpcomingEvents& event) {
    if (EventRules::TimeLeft(event) <= TimeSpan(0, EventRules::kSkipLimitMinutes, 0)) return;
    pending_ = EventKey{event.MainEventId(), event.mainFight()._timeToHappen};
    confirmText_.text = Text("text.skipfighttime");
    confirmYes_.text = Text("button.yes");
    confirmNo_.text = Text("button.no");
    for (Control* c : {&confirmText_, &confirmYes_, &confirmNo_}) c->visible = true;
}

void MainEventListUI::ConfirmSkip() {
    // Copied first, because closing the box resets pending_.
    const std::optional<EventKey> key = pending_;
    CloseConfirmation();
    if (!key) return;
    // The box may have stood open for a while: skip only what is still allowed, so the charge never
    // goes through without the money or once the event is too close.
    if (UpcomingEvents* e = Find(*key); e && IsSkipFightTime(*e)) SkipFightForMinutes(*e);
}

void MainEventListUI::CloseConfirmation() {
    pending_.reset();
    for (Control* c : {&confirmText_, &confirmYes_, &confirmNo_}) c->visible = false;
}

// The event must be a live entry of the player's list, since the skip works on it directly. The
// rows were keyed by the main fight's old time, so after the skip they are rebuilt with the new
// one.
void MainEventListUI::SkipFightForMinutes(UpcomingEvents& event) {
    GameHandler* gh = GameHandler::Instance();
    const DateTime newMain = EventRules::SkipFightTime(gh->PlayerData(), bank_, event);
    if (newMain - DateTime::Now() < TimeSpan(0, EventRules::kEarlyWarningMinutes, 0))
        Nav().ShowDialog("popup.skipearly", DialogCloser());
    StopChecks();
    // A hidden list is not rebuilt, which would start checks for rows nobody sees; the next Show
    // builds it anyway.
    if (IsShown()) Refresh();
}

// Loops without end and stops only when StopChecks cancels it. The control must therefore outlive
// the routine.
Routine MainEventListUI::TwoSeconedCheck(std::int32_t eventId, std::int64_t mainFightTime, Control* control) {
    for (;;) {
        co_await WaitRealSeconds{kCheckInterval};
        const UpcomingEvents* e = Find(EventKey{eventId, mainFightTime});
        // An event that can no longer be found gives null, which turns the control off instead of
        // ending the check.
        control->interactable = e && IsSkipFightTime(*e);
    }
}

void MainEventListUI::StopChecks() {
    for (auto& r : rows_) {
        if (r->check != 0) scheduler_.Stop(r->check);
        // Zero stands for no check, so calling this twice in a row stops nothing a second time.
        r->check = 0;
    }
}

std::size_t MainEventListUI::RunningChecks() const {
    std::size_t n = 0;
    for (const auto& r : rows_)
        if (r->check != 0 && scheduler_.IsRunning(r->check)) ++n;
    return n;
}

// The row belongs to rows_, so the pointer is good only until the list is rebuilt or hidden.
MainEventListUI::Row* MainEventListUI::FindRow(std::int32_t eventId) {
    for (auto& r : rows_)
        if (r->eventId == eventId) return r.get();
    return nullptr;
}

// Points into the player's own list, so callers use the result at once and keep the key instead.
UpcomingEvents* MainEventListUI::Find(const EventKey& key) const {
    return FindEvent(GameHandler::Instance()->PlayerData().UpcomingEvents(), key.id, key.time);
}

}  // namespace ringcraft
