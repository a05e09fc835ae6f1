// The fight history rows: who fought whom, the purse, how long ago, and the result.
#include "ui/screens/FightHistoryUI.h"

#include <algorithm>

#include "core/Boxer.h"
#include "core/DateTime.h"
#include "core/Fight.h"
#include "core/Format.h"
#include "core/GameHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/FightInfoViewUI.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// The button listeners capture this and the registration hands out the same address, so the screen
// has to stay in one place while it is in use.
FightHistoryUI::FightHistoryUI(UIHandler& nav) : UI(nav) {
    showAll.AddListener([this] { ShowAll(); });
    back.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

FightHistoryUI::~FightHistoryUI() {}

// The pointers lead into boxerBoxes and rows, so a list taken here holds only until the next
// LoadIndividualBoxers, SetupAllItems or Hide.
std::vector<Control*> FightHistoryUI::Controls() {
    std::vector<Control*> out{&title};
    for (BoxerBoxUI& b : boxerBoxes) out.push_back(&b.row);
    out.push_back(&showAll);
    for (auto& r : rows)
        for (Control* c :
             {&r->row, &r->opponentNick, &r->playerNick, &r->purse, &r->time, &r->result, &r->card})
            out.push_back(c);
    out.push_back(&back);
    return out;
}

// A second call before the next Show replaces the first, and null withdraws it.
void FightHistoryUI::SetBoxer(const Boxer* boxer) {
    pendingBoxer_ = boxer ? std::optional<std::int32_t>(boxer->ID) : std::nullopt;
}

void FightHistoryUI::Show() {
    UI::Show();
    title.text = Text("header.fighthistory");
    showAll.text = Text("button.showall");
    back.text = Text("button.back");
    LoadIndividualBoxers();
    // A boxer handed over counts for this showing only; the way back to the screen lists everyone.
    const std::optional<std::int32_t> boxer = pendingBoxer_;
    pendingBoxer_.reset();
    SetupAllItems(boxer);
}

// Empties the panes but leaves shownBoxer_ at its last value until the next fill overwrites it.
void FightHistoryUI::Hide() {
    UI::Hide();
    boxerBoxes.clear();
    rows.clear();
}

void FightHistoryUI::ShowAll() { Refresh(nullptr); }

void FightHistoryUI::ShowIndividualBoxer(const Boxer& boxer) { Refresh(&boxer); }

void FightHistoryUI::Refresh(const Boxer* boxer) { SetupAllItems(boxer); }

// Retired boxers get no box, but SetupAllItems does not test for retirement, so their fights can
// still be listed when all are shown.
void FightHistoryUI::LoadIndividualBoxers() {
    boxerBoxes.clear();
    for (const Boxer& b : GameHandler::Instance()->AllOwnedBoxers()) {
        if (b.IsRetired) continue;
        BoxerBoxUI box;
        box.BoxerID = b.ID;
        box.name = b.FirstName;
        box.picture = b.ProfilePicture();
        box.row = Control("fightHistory.boxer." + std::to_string(b.ID), ControlKind::ListRow, b.FirstName);
        box.row.value = box.picture.id;
        const std::int32_t id = b.ID;
        // By ID: the box must not hold on to the player's record.
        box.row.AddListener([this, id] { SetupAllItems(std::optional<std::int32_t>(id)); });
        // The row's listener captures the ID and not the box, so it survives the move and any
        // regrowth of the vector. Its tap refills rows and leaves boxerBoxes alone, so the tapped
        // row is not destroyed while its own listener runs.
        boxerBoxes.push_back(std::move(box));
    }
}

void FightHistoryUI::SetupAllItems(const Boxer* boxer) {
    SetupAllItems(boxer ? std::optional<std::int32_t>(boxer->ID) : std::nullopt);
}

void FightHistoryUI::SetupAllItems(std::optional<std::int32_t> boxerId) {
    rows.clear();
    shownBoxer_ = boxerId;
    GameHandler* gh = GameHandler::Instance();
    std::vector<Fight> fights;

    // Matching fights are copied out, so the sort below leaves the player's own list in its order.
    for (const Fight& f : gh->PlayerData().PastFights()) {
        const Boxer* player = f.PlayerBoxer();
        // The rows below read the player's nickname without a null check and rely on this filter.
        // A null opponent is let through and gets an empty nickname.
        if (!player) continue;
        if (!boxerId || player->ID == *boxerId) fights.push_back(f);
    }
    // Descending by time: ticks 100, 300, 200 come out as 300, 200, 100. Fights with equal ticks
    // keep the order they have in PastFights.
    std::stable_sort(fights.begin(), fights.end(), [](const Fight& a, const Fight& b) {
        return a.TimeToHappen().Ticks() > b.TimeToHappen().Ticks();
    });
    const DateTime now = DateTime::Now();
    // Row numbers are given after filtering and sorting, so row 0 is the most recent fight listed,
    // and the same fight can carry another id after the next fill.
    for (std::size_t n = 0; n < fights.size(); ++n) {
        auto r = std::make_unique<FightBoxUI>();
        r->thisFight = fights[n];
        Fight& f = r->thisFight;
        const Boxer* player = f.PlayerBoxer();
        const Boxer* other = f.OtherBoxer();
        const std::string base = "fightHistory.row." + std::to_string(n);
        r->row = Control(base, ControlKind::ListRow);
        r->opponentNick =
            Control(base + ".opponentNick", ControlKind::Text, other ? Quoted(other->NickName) : "");
        r->playerNick = Control(base + ".playerNick", ControlKind::Text, Quoted(player->NickName));
        r->purse = Control(base + ".purse", ControlKind::Text, MoneyText(f.Purse()));
        const TimeSpan since = now - f.TimeToHappen();
        r->time =
            Control(base + ".time", ControlKind::Text,
                    FormatComposite(Text("fightHistory.ago"), {FightDaysText(since), FightHoursText(since)}));
        // The result as the fight-over page words it; the bare name stays in the value.
        const char* manner = f.Result == FightResult::Win     ? "string.winner01"
                             : f.Result == FightResult::WinKO ? "string.winner02"
                             : f.Result == FightResult::Lose  ? "string.lose01"
                                                              : "string.lose02";
        r->result = Control(base + ".result", ControlKind::Text, Text(manner));
        const bool won = f.Result == FightResult::Win || f.Result == FightResult::WinKO;
        r->result.value = Json{{"result", EnumText(f.Result)}, {"won", won}};
        r->result.textColor = won ? "#4CB848FF" : "#FF5040FF";
        r->card = Control(base + ".card", ControlKind::Button, Text("button.fightcard"));
        // The listener owns its copy of the fight, so it depends neither on the row nor on the
        // player's list.
        const Fight fought = f;
        r->card.AddListener([this, fought] { Nav().OpenPastFight(fought); });
        rows.push_back(std::move(r));
    }
}

// Null also when the fight exists but the chosen boxer's filter left it out. The pointer dies with
// the rows, at the next fill or Hide.
const FightBoxUI* FightHistoryUI::RowFor(const Fight& fight) const {
    for (const auto& r : rows)
        if (r->thisFight == fight) return r.get();
    return nullptr;
}

}  // namespace ringcraft
