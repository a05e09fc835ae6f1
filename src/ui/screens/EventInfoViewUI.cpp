// The event page of either kind: the main fight's boxers and the event's name; for an upcoming event the
// add-undercard control with its limits, for a past one the result and the way to the review; then the
// undercard list of the same kind.
#include "ui/screens/EventInfoViewUI.h"

#include "core/Boxer.h"
#include "core/GameHandler.h"
#include "events/EventRules.h"
#include "events/UpcomingEvents.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/FightInfoViewUI.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

UndercardListUI::Kind ListKind(EventInfoViewUI::Kind kind) {
    return kind == EventInfoViewUI::Kind::Upcoming ? UndercardListUI::Kind::Upcoming
                                                   : UndercardListUI::Kind::Past;
}

}  // namespace

EventInfoViewUI::EventInfoViewUI(UIHandler& nav, Kind kind, Scheduler& scheduler)
    : UI(nav), Undercards(nav, ListKind(kind)), kind_(kind), scheduler_(scheduler) {
    pointer_.visible = false;
    back_.AddListener([this] { Nav().GoBack(); });
    if (kind_ == Kind::Past) {
        review_.AddListener([this] {
            const std::string name = tempEventName;
            const int id = tempEventId;
            Nav().OpenMainEventReview(name, id);
        });
        card_.AddListener([this] {
            const UpcomingEvents* event = CurrentEvent();
            if (!event) return;
            const Fight fight = event->mainFight();
            Nav().OpenPastFight(fight);
        });
    }
    Nav().RegisterScreen(this);
}

EventInfoViewUI::~EventInfoViewUI() { StopCheck(); }

std::string EventInfoViewUI::Id(const char* part) const {
    return std::string(kind_ == Kind::Upcoming ? "eventInfo." : "pastEvent.") + part;
}

void EventInfoViewUI::SetEvent(const std::string& eventName, int eventId) {
    tempEventName = eventName;
    tempEventId = eventId;
}

void EventInfoViewUI::Show() {
    UI::Show();
    if (kind_ == Kind::Upcoming) {
        addUndercard_.text = Text("button.addundercard");
        back_.text = Text("button.back");
        const bool tutorial = TutorialRunning();
        back_.interactable = !tutorial;
        pointer_.visible = tutorial;
    } else {
        back_.interactable = true;
        card_.interactable = true;
        pointer_.visible = false;
    }
    SetupPage();
}

void EventInfoViewUI::ShowTutorial() {
    Show();
    back_.interactable = false;
    // The guided night leads to the review; the card waits for another visit.
    card_.interactable = false;
    pointer_.visible = true;
}

void EventInfoViewUI::Hide() {
    StopCheck();
    Undercards.Hide();
    UI::Hide();
}

std::vector<Control*> EventInfoViewUI::Controls() {
    std::vector<Control*> out{&eventName_, &playerPicture_, &playerNick_, &opponentPicture_, &opponentNick_};
    if (kind_ == Kind::Upcoming) {
        for (Control* c : {&addUndercard_, &back_, &pointer_}) out.push_back(c);
        if (!Undercards.IsShown()) return out;
    } else {
        for (Control* c : {&result_, &review_, &card_, &back_, &pointer_}) out.push_back(c);
    }
    for (Control* c : Undercards.Controls()) out.push_back(c);
    return out;
}

UpcomingEvents* EventInfoViewUI::CurrentEvent() const {
    ringcraft::PlayerData& player = GameHandler::Instance()->PlayerData();

    return FindEvent(kind_ == Kind::Upcoming ? player.UpcomingEvents() : player.PastEvents(), tempEventId,
                     tempEventName);
}

void EventInfoViewUI::SetupPage() {
    StopCheck();
    if (kind_ == Kind::Past) {
        review_.text = Text("button.review");
        card_.text = Text("button.fightcard");
        back_.text = Text("button.back");
    } else {
        addUndercard_.RemoveAllListeners();
    }
    UpcomingEvents* event = CurrentEvent();
    const Boxer* player = event ? event->mainFight().PlayerBoxer() : nullptr;
    const Boxer* other = event ? event->mainFight().OtherBoxer() : nullptr;

    // An event that is not there shows nothing of itself.
    for (Control* c : {&eventName_, &playerPicture_, &playerNick_, &opponentPicture_, &opponentNick_})
        c->visible = event != nullptr;
    for (Control* c : kind_ == Kind::Upcoming ? std::vector<Control*>{&addUndercard_}
                                              : std::vector<Control*>{&result_, &review_, &card_})
        c->visible = event != nullptr;
    eventName_.text = event ? event->upEventsName() : "";
    playerNick_.text = player ? player->NickName : "";
    playerPicture_.value = player ? Json(player->ProfilePicture().id) : Json();
    opponentNick_.text = other ? other->NickName : "";
    opponentPicture_.value = other ? Json(other->ProfilePicture().id) : Json();

    if (kind_ == Kind::Past) {
        const FightResult result = event ? event->mainFight().Result : FightResult::Waiting;
        result_.text = event ? PastEventResultText(result) : "";
        // Won or lost travels beside the words: the desktop colours the band by it in every language.
        result_.value = event ? Json{{"result", EnumText(result)},
                                     {"won", result == FightResult::Win || result == FightResult::WinKO}}
                              : Json();
    } else {
        addUndercard_.interactable = true;
        if (!event) {
            addUndercard_.interactable = false;
        } else if (static_cast<int>(event->UndercardsFight().size()) >= EventRules::kMaxUndercards ||
                   event->IsFightTimeSkiped()) {
            addUndercard_.interactable = false;
        } else {
            check_ = scheduler_.Start(TwoSeconedCheck());
            // The action is attached even when the event is too close now: the periodic check may enable the
            // control later (a clock set back), and the action checks the limits again when pressed.
            addUndercard_.AddListener([this] { AddUndercard(); });
            addUndercard_.interactable = IsAddFight(*event);
        }
    }

    Undercards.tempEventName = tempEventName;
    Undercards.tempEventId = tempEventId;
    Undercards.Show();
}

bool EventInfoViewUI::IsAddFight(const UpcomingEvents& event) const { return EventRules::IsAddFight(event); }

Routine EventInfoViewUI::TwoSeconedCheck() {
    for (;;) {
        co_await WaitRealSeconds{kCheckInterval};
        const UpcomingEvents* event = CurrentEvent();
        addUndercard_.interactable = event && EventRules::CanTakeUndercard(*event);
    }
}

bool EventInfoViewUI::CheckRunning() const { return check_ != 0 && scheduler_.IsRunning(check_); }

void EventInfoViewUI::AddUndercard() {
    // The periodic check lags by up to 2 s: ask again so a full, skipped or too-close event takes none.
    const UpcomingEvents* event = CurrentEvent();
    if (!event || !EventRules::CanTakeUndercard(*event)) {
        addUndercard_.interactable = false;
        return;
    }
    // The event's own name: the desk times the undercard from the event of that name.
    const std::string name = event->upEventsName();
    const int id = event->MainEventId();
    Nav().OpenBookFightMenu(false, name, id);
}

void EventInfoViewUI::StopCheck() {
    if (check_ != 0) scheduler_.Stop(check_);
    check_ = 0;
}

}  // namespace ringcraft
