// The promoters league table and its rows.
#include "ui/screens/PromoterUI.h"

#include <algorithm>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "core/Promoter.h"
#include "history/CareerHistory.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Charts.h"

namespace ringcraft {

PromoterUI::PromoterUI(UIHandler& nav, const CareerHistory* history)
    : UI(nav), backButton("promoters.back", ControlKind::Button), history_(history) {
    backButton.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

PromoterUI::~PromoterUI() {}

// The pointers lead into promoterRows, so they hold only until the rows are cleared or built
// again; a caller should fetch the list anew after Refresh.
std::vector<Control*> PromoterUI::Controls() {
    std::vector<Control*> out;
    for (auto& r : promoterRows) {
        out.push_back(&r.row);
        out.push_back(&r.name);
        out.push_back(&r.picture);
        out.push_back(&r.value);
        out.push_back(&r.followers);
    }
    out.push_back(&chart);
    out.push_back(&backButton);
    return out;
}

void PromoterUI::Show() {
    UI::Show();
    Refresh();
}

void PromoterUI::Hide() {
    UI::Hide();
    DeleteAllPromotersList();
}

void PromoterUI::Refresh() {
    backButton.text = Text("button.back");
    // CreatePromoterList appends to promoterRows, so without this clearing a second Refresh would
    // list everyone twice under repeated ids.
    DeleteAllPromotersList();
    CreatePromoterList();
    chart.value = PromoterChart(history_);
}

// Works on copies, so sorting leaves the authored order alone. With five authored promoters the
// loop takes the first four and the player makes five. Writing the test as i + 1 < size also copes
// with an empty list, where size - 1 would wrap around.
std::vector<Promoter> PromoterUI::LeagueOrder() {
    std::vector<Promoter> league;
    GameHandler* gh = GameHandler::Instance();
    const auto& authored = gh->DefaultGameDataSo().Promoters;
    // The last authored promoter is left out of the league.
    for (std::size_t i = 0; i + 1 < authored.size(); ++i) league.push_back(authored[i].Promoter);
    league.push_back(gh->PlayerData().OwnPromoter());
    // The player was added last, so a tie puts the player below the rival: followers 300, 500 and
    // a player with 500 come out as 500, player, 300.
    std::stable_sort(league.begin(), league.end(),
                     [](const Promoter& a, const Promoter& b) { return a.followers > b.followers; });
    return league;
}

void PromoterUI::CreatePromoterList() {
    GameHandler* gh = GameHandler::Instance();
    int n = 0;
    for (const Promoter& p : LeagueOrder()) {
        PromoterRow r;
        const std::string prefix = "promoters.row." + std::to_string(++n);
        // The first name "Player" marks the player's own promoter. That row takes its name, cash
        // and followers from the player data and its picture from playerDP.
        r.isPlayer = p.FirstName == "Player";
        std::string name = p.FirstName + " " + p.LastName;
        Picture picture = p.ProfilePicture;
        std::int32_t value = p.promoterValue;
        std::int32_t followers = p.followers;
        if (r.isPlayer) {
            const PlayerData& pd = gh->PlayerData();
            name = pd.PlayerName();
            picture = playerDP;
            // For the player the value column shows the cash, in place of promoterValue.
            value = pd.Cash();
            followers = pd.OwnPromoter().followers;
        }
        r.row = Control(prefix, ControlKind::ListRow, name);
        r.row.interactable = false;
        r.name = Control(prefix + ".name", ControlKind::Text, name);
        r.picture = Control(prefix + ".picture", ControlKind::Image);
        r.picture.value = picture.id;
        r.value = Control(prefix + ".value", ControlKind::Text, NumberText(value));
        // The text holds the formatted number and the value the plain one, so a reader of the
        // control need not parse the text.
        r.value.value = value;
        r.followers = Control(prefix + ".followers", ControlKind::Text, NumberText(followers));
        r.followers.value = followers;
        promoterRows.push_back(std::move(r));
    }
}

void PromoterUI::DeleteAllPromotersList() { promoterRows.clear(); }

}  // namespace ringcraft
