// The past event page and its list of fought undercards, with the results as the past-event screens write
// them.
#include "ui/screens/UnderCardPastEventInfoViewUI.h"

#include <algorithm>

#include "core/Boxer.h"
#include "core/GameHandler.h"
#include "events/UpcomingEvents.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/FightInfoViewUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

std::string Localised(const std::string& key) {
    if (LanguageHandler* lang = LanguageHandler::Instance()) return lang->GetText(key);
    return key;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// ---- past undercards ----

void UndercardPastEventListUI::Show() {
    UI::Show();
    Refresh();
}

void UndercardPastEventListUI::Hide() {
    UI::Hide();
    rows_.clear();
}

std::vector<Control*> UndercardPastEventListUI::Controls() {
    std::vector<Control*> out;
    for (auto& r : rows_)
        for (Control* c :
             {&r->row, &r->playerNick, &r->playerPicture, &r->opponentNick, &r->opponentPicture, &r->result})
            out.push_back(c);
    return out;
}

void UndercardPastEventListUI::Refresh() {
    GameHandler* gh = GameHandler::Instance();
    if (!gh) {
        rows_.clear();
        return;
    }
    CreateFightList(gh->PlayerData().PastEvents());
}

void UndercardPastEventListUI::CreateFightList(std::vector<UpcomingEvents>& events) {
    rows_.clear();
    GameHandler* gh = GameHandler::Instance();
    UpcomingEvents* event = FindEvent(events, tempEventId, tempEventName);
    if (!gh || !event) return;
    const std::vector<Fight>& past = gh->PlayerData().PastFights();
    std::size_t n = 0;
    for (const Fight& f : event->UndercardsFight()) {
        if (!IsAmong(past, f)) continue;
        const Boxer* player = f.PlayerBoxer();
        const Boxer* other = f.OtherBoxer();
        if (!player || !other) continue;
        auto r = std::make_unique<Row>();
        r->thisFight = f;
        r->boxerId = player->ID;
        const std::string base = "pastEvent.row." + std::to_string(n++);
        r->row = Control(base, ControlKind::ListRow);
        r->playerNick = Control(base + ".playerNick", ControlKind::Text, Quoted(player->NickName));
        r->playerPicture = Control(base + ".playerPicture", ControlKind::Image);
        r->playerPicture.value = player->ProfilePicture().id;
        r->opponentNick = Control(base + ".opponentNick", ControlKind::Text, Quoted(other->NickName));
        r->opponentPicture = Control(base + ".opponentPicture", ControlKind::Image);
        r->opponentPicture.value = other->ProfilePicture().id;
        // The result as the past fights list holds it.
        const Fight& fought = *std::find(past.begin(), past.end(), f);
        r->result = Control(base + ".result", ControlKind::Text, PastEventResultText(fought.Result));
        const std::int32_t boxerId = player->ID;
        r->row.AddListener([this, boxerId] { OnFightBoxClicked(boxerId); });
        rows_.push_back(std::move(r));
    }
}

void UndercardPastEventListUI::OnFightBoxClicked(std::int32_t boxerId) {
    if (UIHandler* ui = UIHandler::Instance()) ui->OpenBoxerInfoView(boxerId);
}

// ---- the page ----

UndercardPastEventResultViewUI::UndercardPastEventResultViewUI() {
    pointer_.visible = false;
    back_.AddListener([] {
        if (UIHandler* ui = UIHandler::Instance()) ui->GoBack();
    });
    review_.AddListener([this] {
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
    back_.interactable = true;
    pointer_.visible = false;
    SetupPage();
}

void UndercardPastEventResultViewUI::ShowTutorial() {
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
    for (Control* c : UndercardPastEventList.Controls()) out.push_back(c);
    return out;
}

void UndercardPastEventResultViewUI::SetupPage() {
    review_.text = Localised("button.review");
    back_.text = Localised("button.back");
    GameHandler* gh = GameHandler::Instance();
    UpcomingEvents* event =
        gh ? FindEvent(gh->PlayerData().PastEvents(), tempEventId, tempEventName) : nullptr;
    const Boxer* player = event ? event->mainFight().PlayerBoxer() : nullptr;
    const Boxer* other = event ? event->mainFight().OtherBoxer() : nullptr;
    // An event that is not there shows nothing of itself.
    for (Control* c :
         {&eventName_, &playerPicture_, &playerNick_, &opponentPicture_, &opponentNick_, &result_, &review_})
        c->visible = event != nullptr;
    eventName_.text = event ? event->upEventsName() : "";
    playerNick_.text = player ? player->NickName : "";
    playerPicture_.value = player ? Json(player->ProfilePicture().id) : Json();
    opponentNick_.text = other ? other->NickName : "";
    opponentPicture_.value = other ? Json(other->ProfilePicture().id) : Json();
    result_.text = event ? PastEventResultText(event->mainFight().Result) : "";

    UndercardPastEventList.tempEventName = tempEventName;
    UndercardPastEventList.tempEventId = tempEventId;
    UndercardPastEventList.Show();
}

}  // namespace ringcraft
