// The past event page: its main fight and result, the way to its review, and its list of fought undercards.
#include "ui/screens/UnderCardPastEventInfoViewUI.h"

#include <algorithm>

#include "core/Boxer.h"
#include "core/GameHandler.h"
#include "events/UpcomingEvents.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/FightInfoViewUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// Shows one past event: the main fight with its result, a button to its review, and an embedded
// list of its undercards. SetEvent only stores the name and id; Show then calls SetupPage, which
// looks the event up, fills the controls and passes the same name and id to the list. ShowTutorial
// is Show with two controls changed afterwards. The page registers itself with the UI handler when
// built and unregisters when destroyed, so its address must stay the same in between.
UndercardPastEventResultViewUI::UndercardPastEventResultViewUI() {
    pointer_.visible = false;
    back_.AddListener([] {
        if (UIHandler* ui = UIHandler::Instance()) ui->GoBack();
    });
    review_.AddListener([this] {
        // Name and id are read at the press, so the button follows the latest SetEvent; the local
        // copies stay unchanged if opening the review gives this page another event.
        const std::string name = tempEventName;
        const int id = tempEventId;
        if (UIHandler* ui = UIHandler::Instance()) ui->OpenMainEventReview(name, id);
    });
    if (UIHandler* ui = UIHandler::Instance()) ui->RegisterScreen(this);
}

UndercardPastEventResultViewUI::~UndercardPastEventResultViewUI() {
    if (UIHandler* ui = UIHandler::Instance()) ui->UnregisterScreen(this);
}

void UndercardPastEventResultViewUI::SetEvent(const std::string& eventName, int eventId) {
    tempEventName = eventName;
    tempEventId = eventId;
}

void UndercardPastEventResultViewUI::Show() {
    UI::Show();
    // Undoes what an earlier ShowTutorial left behind, as the same page object serves both ways of
    // showing.
    back_.interactable = true;
    pointer_.visible = false;
    SetupPage();
}

void UndercardPastEventResultViewUI::ShowTutorial() {
    // Show has to run first, because it enables the back button and hides the pointer, which would
    // cancel the two lines below.
    Show();
    back_.interactable = false;
    pointer_.visible = true;
}

void UndercardPastEventResultViewUI::Hide() {
    UndercardPastEventList.Hide();
    UI::Hide();
}

std::vector<Control*> UndercardPastEventResultViewUI::Controls() {
    std::vector<Control*> out{&eventName_, &playerPicture_, &playerNick_, &opponentPicture_, &opponentNick_,
                              &result_,    &review_,        &back_,       &pointer_};
    // The list's row pointers last only until its next rebuild, so they are gathered anew on each
    // call.
    for (Control* c : UndercardPastEventList.Controls()) out.push_back(c);
    return out;
}

void UndercardPastEventResultViewUI::SetupPage() {
    review_.text = Text("button.review");
    back_.text = Text("button.back");
    GameHandler* gh = GameHandler::Instance();
    UpcomingEvents* event =
        gh ? FindEvent(gh->PlayerData().PastEvents(), tempEventId, tempEventName) : nullptr;
    // The boxers are looked up separately from the event: an event may be found while one boxer is
    // null, and then just that side's nickname and picture stay empty.
    const Boxer* player = event ? event->mainFight().PlayerBoxer() : nullptr;
    const Boxer* other = event ? event->mainFight().OtherBoxer() : nullptr;
    // An event that is not there shows nothing of itself.
    for (Control* c :
         {&eventName_, &playerPicture_, &playerNick_, &opponentPicture_, &opponentNick_, &result_, &review_})
        c->visible = event != nullptr;
    eventName_.text = event ? event->upEventsName() : "";
    playerNick_.text = player ? player->NickName : "";
    // An empty Json clears the picture a previously shown event may have left.
    playerPicture_.value = player ? Json(player->ProfilePicture().id) : Json();
    opponentNick_.text = other ? other->NickName : "";
    opponentPicture_.value = other ? Json(other->ProfilePicture().id) : Json();
    result_.text = event ? PastEventResultText(event->mainFight().Result) : "";

    // The list builds its rows inside its own Show, so it needs the event's name and id before
    // that call.
    UndercardPastEventList.tempEventName = tempEventName;
    UndercardPastEventList.tempEventId = tempEventId;
    UndercardPastEventList.Show();
}

}  // namespace ringcraft
