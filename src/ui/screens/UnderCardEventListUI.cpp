// The undercard rows of an event's page: both nicknames and portraits, tapping opens the player's boxer.
#include "ui/screens/UnderCardEventListUI.h"

#include "core/GameHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Builds the undercard rows of one event from the player's data and sends a tap on a row to the
// boxer page. Show goes through Refresh to CreateFightList, which picks the event by tempEventId
// and tempEventName, so both must be set before Show. Controls hands out raw pointers into rows_;
// the next rebuild or Hide destroys those rows, so the pointers must not be kept across either.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

void UnderCardEventListUI::Show() {
    UI::Show();
    Refresh();
    // The rebuild leaves the scroll offset alone, so it is reset here; a plain Refresh keeps the
    // player's place.
    list_.value = 0.0f;
}

void UnderCardEventListUI::Hide() {
    UI::Hide();
    rows_.clear();
}

std::vector<Control*> UnderCardEventListUI::Controls() {
    std::vector<Control*> out{&list_};
    for (auto& r : rows_)
        for (Control* c : {&r->row, &r->playerNick, &r->playerPicture, &r->opponentNick, &r->opponentPicture})
            out.push_back(c);
    return out;
}

void UnderCardEventListUI::Refresh() {
    GameHandler* gh = GameHandler::Instance();
    if (!gh) {
        rows_.clear();
        return;
    }
    CreateFightList(gh->PlayerData().UpcomingEvents());
}

void UnderCardEventListUI::CreateFightList(std::vector<UpcomingEvents>& events) {
    // Clearing comes before the lookups, so an event that is not found leaves an empty list and
    // not the rows of the previous one.
    rows_.clear();
    GameHandler* gh = GameHandler::Instance();
    UpcomingEvents* event = FindEvent(events, tempEventId, tempEventName);
    if (!gh || !event) return;
    const std::vector<Fight>& upcoming = gh->PlayerData().UpcomingFights();
    for (const Fight& f : event->UndercardsFight()) {
        // An undercard that has left the upcoming fights gets no row, even though the event still
        // holds it.
        if (!IsAmong(upcoming, f)) continue;
        const Boxer* player = f.PlayerBoxer();
        const Boxer* other = f.OtherBoxer();
        if (!player || !other) continue;
        auto r = std::make_unique<Row>();
        r->thisFight = f;
        r->boxerId = player->ID;
        // The boxer's ID keys the control names: ID 7 gives "undercards.row.7" and
        // "undercards.row.7.playerNick".
        const std::string base = "undercards.row." + std::to_string(player->ID);
        r->row = Control(base, ControlKind::ListRow);
        r->playerNick = Control(base + ".playerNick", ControlKind::Text, Quoted(player->NickName));
        r->playerPicture = Control(base + ".playerPicture", ControlKind::Image);
        r->playerPicture.value = player->ProfilePicture().id;
        r->opponentNick = Control(base + ".opponentNick", ControlKind::Text, Quoted(other->NickName));
        r->opponentPicture = Control(base + ".opponentPicture", ControlKind::Image);
        r->opponentPicture.value = other->ProfilePicture().id;
        const std::int32_t boxerId = player->ID;
        // The ID is captured by value because the loop's fight and boxer pointers are gone from
        // scope when the tap comes.
        r->row.AddListener([this, boxerId] { OnFightBoxClicked(boxerId); });
        rows_.push_back(std::move(r));
    }
}

void UnderCardEventListUI::OnFightBoxClicked(std::int32_t boxerId) {
    if (UIHandler* ui = UIHandler::Instance()) ui->OpenBoxerInfoView(boxerId);
}

}  // namespace ringcraft
