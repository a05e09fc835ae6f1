// The rankings screen: division, tier and rank-list panes, and the rows of one ranking table.
#include "ui/screens/RankingsMenuUI.h"

#include <array>

#include "core/Boxer.h"
#include "core/Format.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Button i belongs to entry i: the constructor creates the buttons in this order and Show labels
// them by the same index. The tiers below work the same way.
constexpr std::array kDivisions = {WeightDivision::Cruiser, WeightDivision::Light, WeightDivision::Welter,
                                   WeightDivision::Middle, WeightDivision::Heavy};
constexpr std::array kTiers = {BoxingLevel::World, BoxingLevel::Continental, BoxingLevel::National,
                               BoxingLevel::Domestic};

// Shows or hides a screen found by name; a null pointer, for a screen that was not found, is
// passed over.
void SetShown(UI* screen, bool shown) {
    if (!screen) return;
    if (shown)
        screen->Show();
    else
        screen->Hide();
}

}  // namespace

RankingsMenuUI::RankingsMenuUI(UIHandler& nav)
    : UI(nav),
      listTitle("rankings.title", ControlKind::Text),
      backButton("rankings.back", ControlKind::Button) {
    // The reference from emplace_back is used at once, because the next one may move the vector's
    // elements. The listener copies d, which is gone after the loop.
    for (WeightDivision d : kDivisions) {
        Control& c = divisionButtons.emplace_back(std::string("rankings.division.") + ToString(d),
                                                  ControlKind::Button, DivisionText(d));
        c.AddListener([this, d] { ChooseDivision(d); });
    }
    for (BoxingLevel t : kTiers) {
        const std::string name = ToString(t);
        Control& c = tierButtons.emplace_back("rankings.tier." + name, ControlKind::Button, TierText(t));
        // The listener carries the tier's name, since ChooseLevelForBoxer takes a name and turns
        // it back into the tier.
        c.AddListener([this, name] { ChooseLevelForBoxer(name); });
    }
    // One button serves the three panes, so the step back is chosen from pane_ when it is pressed:
    // rank list to tiers, tiers to divisions, divisions to the main menu.
    backButton.AddListener([this] {
        switch (pane_) {
            case Pane::RankList:
                RankListScreenBackButton();
                break;
            case Pane::ChooseTier:
                boxerLevelScreenBackButton();
                break;
            case Pane::ChooseDivision:
                ChooseDivisionScreenBackButton();
                break;
        }
    });
    Nav().RegisterScreen(this);
}

RankingsMenuUI::~RankingsMenuUI() {}

// Lists the current pane's controls and the back button. In the rank list the pointers lead into
// rankBoxes and end with the next ClearList or with leaving the pane.
std::vector<Control*> RankingsMenuUI::Controls() {
    std::vector<Control*> out;
    switch (pane_) {
        case Pane::ChooseDivision:
            for (auto& c : divisionButtons) out.push_back(&c);
            break;
        case Pane::ChooseTier:
            for (auto& c : tierButtons) out.push_back(&c);
            break;
        case Pane::RankList:
            out.push_back(&listTitle);
            for (auto& box : rankBoxes) {
                out.push_back(&box.row);
                out.push_back(&box.highlight);
                out.push_back(&box.picture);
                out.push_back(&box.name);
                out.push_back(&box.rankText);
                out.push_back(&box.record);
            }
            break;
    }
    out.push_back(&backButton);
    return out;
}

void RankingsMenuUI::Show() {
    UI::Show();
    backButton.text = Text("button.back");
    // Labelled at every showing: the language may have changed since the last one.
    for (std::size_t i = 0; i < divisionButtons.size(); ++i)
        divisionButtons[i].text = DivisionText(kDivisions[i]);
    for (std::size_t i = 0; i < tierButtons.size(); ++i) tierButtons[i].text = TierText(kTiers[i]);
    SetPane(Pane::ChooseDivision);
}

// Drops the table's rows but leaves pane_ as it was; the next Show sets it back to the divisions.
void RankingsMenuUI::Hide() {
    UI::Hide();
    rankList.SetEnabled(false);
    tierPane.Hide();
}

// Keeps the row list and tierPane in step with pane_, so a pane change that goes around it has to
// do both itself, as ShowRankList does.
void RankingsMenuUI::SetPane(Pane pane) {
    if (pane != Pane::RankList) rankList.SetEnabled(false);
    pane_ = pane;
    if (pane == Pane::ChooseTier)
        tierPane.Show();
    else
        tierPane.Hide();
}

// The division is stored first because ShowRankList reads it later, once a tier has been picked.
void RankingsMenuUI::ChooseDivision(WeightDivision division) {
    currentWeightDiVision = division;
    ActivateBoxerLevelScreen();
}

void RankingsMenuUI::ActivateBoxerLevelScreen() { SetPane(Pane::ChooseTier); }

void RankingsMenuUI::ChooseLevelForBoxer(const std::string& selectedLevel) {
    for (BoxingLevel t : kTiers) {
        if (selectedLevel == ToString(t)) {
            ShowRankList(t);
            return;
        }
    }
}

// The rows are filled before SetEnabled(true), which keeps them; only switching off clears them.
// The menu button and cash box hidden here stay hidden on the way back through the tiers, until
// ShowChooseDivisionScreen shows them again.
void RankingsMenuUI::ShowRankList(BoxingLevel tier) {
    UIHandler& ui = Nav();
    SetShown(ui.Screen("mainMenuButton"), false);
    SetShown(ui.Screen("cashBox"), false);
    currentTier = tier;
    SetupRankList(currentWeightDiVision, tier);
    rankList.SetEnabled(true);
    pane_ = Pane::RankList;
    tierPane.Hide();
}

void RankingsMenuUI::RankListScreenBackButton() { ActivateBoxerLevelScreen(); }

void RankingsMenuUI::boxerLevelScreenBackButton() { ShowChooseDivisionScreen(); }

void RankingsMenuUI::ChooseDivisionScreenBackButton() { Nav().GoToMainMenu(); }

void RankingsMenuUI::ShowChooseDivisionScreen() {
    ScrollToTop();
    SetPane(Pane::ChooseDivision);
    UIHandler& ui = Nav();
    SetShown(ui.Screen("mainMenuButton"), true);
    SetShown(ui.Screen("cashBox"), true);
}

// Builds the table for one division and tier from rank 1 down. A rank without a fitting boxer is
// skipped and the others keep their numbers: if rank 3 drops out, the rows are 1, 2 and 4.
void RankingsMenuUI::SetupRankList(WeightDivision division, BoxingLevel tier) {
    ClearList();
    listTitle.text = DivisionText(division);
    const std::int32_t size = RankHandler::AmountOfRanksInDivision(division, tier);
    for (std::int32_t r = 1; r <= size; ++r) {
        const Boxer* boxer = RankHandler::GetBoxerFromRank(division, r, tier);
        // A boxer whose tier changed since the table was computed does not belong here.
        if (!boxer || boxer->LevelOfBoxer != tier) continue;
        // Rank 1 reads as the champion's title instead of a number, while its row id still ends in
        // 1.
        CreateRankBox(*boxer, r == 1 ? Text("rankings.champ") : std::to_string(r), r);
    }
}

void RankingsMenuUI::CreateRankBox(const Boxer& boxer, const std::string& rankText, std::int32_t rank) {
    RankBox box;
    box.rank = rank;
    box.boxerId = boxer.ID;
    const std::string prefix = "rankings.row." + std::to_string(rank);
    const std::string name = FullName(boxer.FirstName, boxer.NickName, boxer.LastName);
    box.row = Control(prefix, ControlKind::ListRow, name);
    box.row.interactable = false;
    box.highlight = Control(prefix + ".highlight", ControlKind::Image);
    // The highlight is always listed among the controls; the Buyable flag only decides whether it
    // is visible.
    box.highlight.visible = boxer.Buyable;
    box.picture = Control(prefix + ".picture", ControlKind::Image);
    box.picture.value = boxer.ProfilePicture().id;
    box.name = Control(prefix + ".name", ControlKind::Text, name);
    box.rankText = Control(prefix + ".rank", ControlKind::Text, rankText);
    // Knockouts stand in brackets behind their totals: 20 wins with 12 KOs and 3 losses with 1 KO
    // read "20(12)-3(1)".
    box.record =
        Control(prefix + ".record", ControlKind::Text,
                FormatComposite("{0}({1})-{2}({3})", {boxer.Wins, boxer.KOs, boxer.Losts, boxer.LoseKOs}));
    rankBoxes.push_back(std::move(box));
}

// rankBoxes is a reference to rankList.rows, so this empties the same rows that SetEnabled(false)
// does.
void RankingsMenuUI::ClearList() { rankBoxes.clear(); }

}  // namespace ringcraft
