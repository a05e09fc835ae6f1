// The event page: main-fight boxers and name, the add-undercard control with its limits, the undercard list.
#include "ui/screens/UnderCardEventInfoViewUI.h"

#include "core/GameHandler.h"
#include "events/EventRules.h"
#include "events/UpcomingEvents.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

bool TutorialRunning() {
    UIHandler* ui = UIHandler::Instance();
    return ui && ui->isTutorialRunning && ui->isTutorialRunning();
}

}  // namespace

UnderCardEventInfoViewUI::UnderCardEventInfoViewUI(Scheduler& scheduler) : scheduler_(scheduler) {
    pointer_.visible = false;
    back_.AddListener([] {
        if (UIHandler* ui = UIHandler::Instance()) ui->GoBack();
    });
    if (UIHandler* ui = UIHandler::Instance()) ui->RegisterScreen(this);
}

UnderCardEventInfoViewUI::~UnderCardEventInfoViewUI() {
    StopCheck();
    if (UIHandler* ui = UIHandler::Instance()) ui->UnregisterScreen(this);
}

void UnderCardEventInfoViewUI::SetEvent(const std::string& eventName, int eventId) {
    tempEventName = eventName;
    tempEventId = eventId;
}

void UnderCardEventInfoViewUI::Show() {
    UI::Show();
    addUndercard_.text = Text("button.addundercard");
    back_.text = Text("button.back");
    const bool tutorial = TutorialRunning();
    back_.interactable = !tutorial;
    pointer_.visible = tutorial;
    SetupPage();
}

void UnderCardEventInfoViewUI::ShowTutorial() {
    Show();
    back_.interactable = false;
    pointer_.visible = true;
}

void UnderCardEventInfoViewUI::Hide() {
    StopCheck();
    UnderCardEventList.Hide();
    UI::Hide();
}

std::vector<Control*> UnderCardEventInfoViewUI::Controls() {
    std::vector<Control*> out{&eventName_,    &playerPicture_, &playerNick_, &opponentPicture_,
                              &opponentNick_, &addUndercard_,  &back_,       &pointer_};
    if (UnderCardEventList.IsShown())
        for (Control* c : UnderCardEventList.Controls()) out.push_back(c);
    return out;
}

UpcomingEvents* UnderCardEventInfoViewUI::CurrentEvent() const {
    GameHandler* gh = GameHandler::Instance();
    return gh ? FindEvent(gh->PlayerData().UpcomingEvents(), tempEventId, tempEventName) : nullptr;
}

void UnderCardEventInfoViewUI::SetupPage() {
    StopCheck();
    addUndercard_.RemoveAllListeners();
    UpcomingEvents* event = CurrentEvent();
    const Boxer* player = event ? event->mainFight().PlayerBoxer() : nullptr;
    const Boxer* other = event ? event->mainFight().OtherBoxer() : nullptr;

    // An event that is not there shows nothing of itself.
    for (Control* c :
         {&eventName_, &playerPicture_, &playerNick_, &opponentPicture_, &opponentNick_, &addUndercard_})
        c->visible = event != nullptr;
    eventName_.text = event ? event->upEventsName() : "";
    playerNick_.text = player ? player->NickName : "";
    playerPicture_.value = player ? Json(player->ProfilePicture().id) : Json();
    opponentNick_.text = other ? other->NickName : "";
    opponentPicture_.value = other ? Json(other->ProfilePicture().id) : Json();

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

    UnderCardEventList.tempEventName = tempEventName;
    UnderCardEventList.tempEventId = tempEventId;
    UnderCardEventList.Show();
}

bool UnderCardEventInfoViewUI::IsAddFight(const UpcomingEvents& event) const {
    return EventRules::IsAddFight(event);
}

Routine UnderCardEventInfoViewUI::TwoSeconedCheck() {
    for (;;) {
        co_await WaitRealSeconds{kCheckInterval};
        const UpcomingEvents* event = CurrentEvent();
        addUndercard_.interactable = event && EventRules::CanTakeUndercard(*event);
    }
}

bool UnderCardEventInfoViewUI::CheckRunning() const { return check_ != 0 && scheduler_.IsRunning(check_); }

void UnderCardEventInfoViewUI::AddUndercard() {
    // The periodic check lags by up to 2 s: ask again so a full, skipped or too-close event takes none.
    const UpcomingEvents* event = CurrentEvent();
    if (!event || !EventRules::CanTakeUndercard(*event)) {
        addUndercard_.interactable = false;
        return;
    }
    // The event's own name: the desk times the undercard from the event of that name.
    const std::string name = event->upEventsName();
    const int id = event->MainEventId();
    if (UIHandler* ui = UIHandler::Instance()) ui->OpenBookFightMenu(false, name, id);
}

void UnderCardEventInfoViewUI::StopCheck() {
    if (check_ != 0) scheduler_.Stop(check_);
    check_ = 0;
}

}  // namespace ringcraft
