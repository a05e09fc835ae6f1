// The undercard rows of an event's page: both nicknames and portraits (and a past fight's result), tapping
// opens the player's boxer.
#include "ui/screens/UndercardListUI.h"

#include <algorithm>

#include "core/GameHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/FightInfoViewUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {}  // namespace

// Fills the undercard list of an event page, in one of two forms fixed by kind_ at construction.
// Show calls Refresh, which picks the player's upcoming or past events, and CreateFightList turns
// the matching event's undercards into rows. A past row also gets a result text and a button that
// opens the fight's card. The owning page sets tempEventId and tempEventName before Show; the
// control pointers from Controls hold only until the rows are next rebuilt or dropped.
void UndercardListUI::Show() {
    UI::Show();
    Refresh();
    if (kind_ == Kind::Upcoming) list_.value = 0.0f;
}

void UndercardListUI::Hide() {
    UI::Hide();
    rows_.clear();
}

std::vector<Control*> UndercardListUI::Controls() {
    std::vector<Control*> out;
    // The past list leaves out list_, so its rows are all it reports.
    if (kind_ == Kind::Upcoming) out.push_back(&list_);
    for (auto& r : rows_) {
        for (Control* c : {&r->row, &r->playerNick, &r->playerPicture, &r->opponentNick, &r->opponentPicture})
            out.push_back(c);
        // The result and card controls are given their names only on past rows; on upcoming rows
        // they stay default-made and must not be handed out.
        if (kind_ == Kind::Past) {
            out.push_back(&r->result);
            out.push_back(&r->card);
        }
    }
    return out;
}

void UndercardListUI::Refresh() {
    GameHandler* gh = GameHandler::Instance();
    CreateFightList(kind_ == Kind::Upcoming ? gh->PlayerData().UpcomingEvents()
                                            : gh->PlayerData().PastEvents());
}

void UndercardListUI::CreateFightList(std::vector<UpcomingEvents>& events) {
    // The old rows go before the lookup, so an unknown event shows an empty list.
    rows_.clear();
    GameHandler* gh = GameHandler::Instance();
    UpcomingEvents* event = FindEvent(events, tempEventId, tempEventName);
    if (!event) return;

    const bool past = kind_ == Kind::Past;
    // The event says which undercards it had, while this list decides which of them count for the
    // kind shown; a fight must be in both to get a row.
    const std::vector<Fight>& fights =
        past ? gh->PlayerData().PastFights() : gh->PlayerData().UpcomingFights();
    // Counts the past rows actually made, not the undercards visited: if the first of three is
    // skipped, the second becomes "pastEvent.row.0" and the third "pastEvent.row.1".
    std::size_t n = 0;
    for (const Fight& f : event->UndercardsFight()) {
        if (!IsAmong(fights, f)) continue;
        const Boxer* player = f.PlayerBoxer();
        const Boxer* other = f.OtherBoxer();
        // A row needs both boxers for its nicknames and pictures, so a fight lacking either is
        // passed over before the counter moves.
        if (!player || !other) continue;
        auto r = std::make_unique<Row>();
        r->thisFight = f;
        r->boxerId = player->ID;
        // Upcoming rows are named by the player's boxer, past ones by their place in the list.
        const std::string base =
            past ? "pastEvent.row." + std::to_string(n++) : "undercards.row." + std::to_string(player->ID);
        r->row = Control(base, ControlKind::ListRow);
        r->playerNick = Control(base + ".playerNick", ControlKind::Text, Quoted(player->NickName));
        r->playerPicture = Control(base + ".playerPicture", ControlKind::Image);
        r->playerPicture.value = player->ProfilePicture().id;
        r->opponentNick = Control(base + ".opponentNick", ControlKind::Text, Quoted(other->NickName));
        r->opponentPicture = Control(base + ".opponentPicture", ControlKind::Image);
        r->opponentPicture.value = other->ProfilePicture().id;
        if (past) {
            // The result as the past fights list holds it.
            const Fight& fought = *std::find(fights.begin(), fights.end(), f);
            r->result = Control(base + ".result", ControlKind::Text, PastEventResultText(fought.Result));
            r->card = Control(base + ".card", ControlKind::Button, Text("button.fightcard"));
            // The fight is captured by value, so the button does not depend on the past fights
            // list staying as it was when the row was built.
            r->card.AddListener([this, fought] { Nav().OpenPastFight(fought); });
        }
        const std::int32_t boxerId = player->ID;
        r->row.AddListener([this, boxerId] { OnFightBoxClicked(boxerId); });
        rows_.push_back(std::move(r));
    }
}

void UndercardListUI::OnFightBoxClicked(std::int32_t boxerId) { Nav().OpenBoxerInfoView(boxerId); }

}  // namespace ringcraft
