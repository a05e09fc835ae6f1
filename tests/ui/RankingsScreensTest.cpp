// The rankings screen (panes, rows in rank order, the champion row), the promoters league table and the tier
// screen of a boxer's next fight.
#include <gtest/gtest.h>

#include "core/PlayerFixture.h"
#include "rankings/RankFixture.h"
#include "ui/screens/BoxerLevelViewUI.h"
#include "ui/screens/PromoterUI.h"
#include "ui/screens/RankingsMenuUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// Drives three screens through the controls a player presses and compares their rows, texts and
// visibility with data the test has just set. The rankings cases seed a roster, walk from division
// to tier to list with Press, and read the result from rankBoxes. The promoter cases edit the
// authored promoters and the player's own promoter, then open the league. The tier cases check the
// threshold function alone, then the screen that applies it to a boxer. Data goes in before a
// screen is opened, because the rows are compared straight after opening.
class RankingsScreenTest : public RankFixture {
  protected:
    UIHandler& ui() { return game().ui(); }
    // The cast is unchecked, so the id given here and the screen class must stay in step.
    RankingsMenuUI& screen() { return *static_cast<RankingsMenuUI*>(ui().Screen("rankings")); }
    // ASSERT macros return from the function they stand in, so a failed press ends this helper but
    // the test itself runs on. They also need a void return type, which is why the helper cannot
    // hand back the control.
    void Press(const std::string& id) {
        Control* c = screen().FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_EQ(c->Press(), ControlResult::Done) << id;
    }
    std::vector<std::string> RankTexts() {
        std::vector<std::string> out;
        for (const auto& box : screen().rankBoxes) out.push_back(box.rankText.text);
        return out;
    }
    std::vector<std::int32_t> RowIds() {
        std::vector<std::int32_t> out;
        for (const auto& box : screen().rankBoxes) out.push_back(box.boxerId);
        return out;
    }
    // Writes into the roster's own boxer, so it has to run after UseRoster. The id is the boxer's
    // position in the roster, counted from 0.
    static void Name(int id, const char* first, const char* nick, const char* last) {
        BoxerAt(id).FirstName = first;
        BoxerAt(id).NickName = nick;
        BoxerAt(id).LastName = last;
    }
};

TEST_F(RankingsScreenTest, ATableListsItsBoxersFromTheChampionDownWithNamesAndRecords) {
    // Ids 0, 1 and 2 share the heavyweight national table with 20, 40 and 30 points. Ids 3 and 4
    // have 90 points, more than any of them, but differ in tier or division, so a filter that
    // slipped would put one of them on top.
    UseRoster({{WeightDivision::Heavy, BoxingLevel::National, 20},
               {WeightDivision::Heavy, BoxingLevel::National, 40},
               {WeightDivision::Heavy, BoxingLevel::National, 30},
               {WeightDivision::Heavy, BoxingLevel::World, 90},
               {WeightDivision::Light, BoxingLevel::National, 90}});
    Name(1, "Ivan", "Iron", "Drago");
    // Four different numbers, so that two swapped fields would show in the record text: wins 12
    // with 9 KOs and losses 2 with 1 KO read "12(9)-2(1)".
    BoxerAt(1).Wins = 12;
    BoxerAt(1).KOs = 9;
    BoxerAt(1).Losts = 2;
    BoxerAt(1).LoseKOs = 1;

    ui().OpenRankingsMenu();
    ASSERT_TRUE(screen().IsShown());
    EXPECT_EQ(screen().pane(), RankingsMenuUI::Pane::ChooseDivision);
    Press("rankings.division.Heavy");
    EXPECT_EQ(screen().pane(), RankingsMenuUI::Pane::ChooseTier);
    EXPECT_TRUE(screen().tierPane.IsShown());
    Press("rankings.tier.National");
    ASSERT_EQ(screen().pane(), RankingsMenuUI::Pane::RankList);
    EXPECT_FALSE(screen().tierPane.IsShown());
    // The cash box and the menu button give way to the list; they come back on the divisions pane.
    EXPECT_FALSE(ui().Screen("cashBox")->IsShown());
    EXPECT_FALSE(ui().Screen("mainMenuButton")->IsShown());

    EXPECT_EQ(screen().listTitle.text, "Heavyweight");
    // By points, 40, 30 and 20 give boxers 1, 2 and 0.
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_EQ(RankTexts(), (std::vector<std::string>{"Champ", "2", "3"}));
    const auto& top = screen().rankBoxes.front();
    EXPECT_EQ(top.row.id, "rankings.row.1");
    EXPECT_EQ(top.name.text, "Ivan \"Iron\" Drago");
    EXPECT_EQ(top.record.text, "12(9)-2(1)");
    EXPECT_EQ(top.picture.value, BoxerAt(1).ProfilePicture().id);
    EXPECT_FALSE(top.highlight.visible);
    // Boxer 3 is not in this table, so row.3 can only mean the third row: row ids count places
    // from 1 and are not boxer ids. Row 1 alone could not show this, as its boxer also has id 1.
    EXPECT_NE(screen().FindControl("rankings.row.3.record"), nullptr);
}

TEST_F(RankingsScreenTest, SwitchingDivisionAndTierShowsThatTableAndBackLeavesOnePaneAtATime) {
    // The welterweights are boxer 1 (domestic, 40), boxer 2 (world, 30) and boxer 3 (domestic,
    // 50), so the two tiers pressed below share no boxer.
    UseRoster({{WeightDivision::Heavy, BoxingLevel::National, 20},
               {WeightDivision::Welter, BoxingLevel::Domestic, 40},
               {WeightDivision::Welter, BoxingLevel::World, 30},
               {WeightDivision::Welter, BoxingLevel::Domestic, 50}});
    ui().OpenRankingsMenu();
    Press("rankings.division.Welter");
    Press("rankings.tier.Domestic");
    EXPECT_EQ(screen().listTitle.text, "Welterweight");
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{3, 1}));

    // Back to the tiers drops the rows; another tier of the same division.
    Press("rankings.back");
    EXPECT_EQ(screen().pane(), RankingsMenuUI::Pane::ChooseTier);
    EXPECT_TRUE(screen().rankBoxes.empty());
    // The row's controls must go too, not just its entry in rankBoxes, or a row of the old table
    // could still be found by its id.
    EXPECT_EQ(screen().FindControl("rankings.row.1"), nullptr);
    Press("rankings.tier.World");
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{2}));

    // Back twice to the divisions (cash and menu button return), then an empty table.
    Press("rankings.back");
    Press("rankings.back");
    EXPECT_EQ(screen().pane(), RankingsMenuUI::Pane::ChooseDivision);
    EXPECT_TRUE(ui().Screen("cashBox")->IsShown());
    EXPECT_TRUE(ui().Screen("mainMenuButton")->IsShown());
    // No boxer of this roster is a cruiserweight. The list still opens and sets its title; it just
    // has no rows.
    Press("rankings.division.Cruiser");
    Press("rankings.tier.World");
    EXPECT_EQ(screen().listTitle.text, "Cruiserweight");
    EXPECT_TRUE(screen().rankBoxes.empty());

    // An unknown tier name changes nothing; the first pane's back goes to the main menu.
    screen().ChooseLevelForBoxer("Galactic");
    // The name is passed by a direct call, since no button carries it. The pane stays on the empty
    // list instead of moving or closing.
    EXPECT_EQ(screen().pane(), RankingsMenuUI::Pane::RankList);
    // Three steps back: list to tiers, tiers to divisions, divisions to the main menu.
    Press("rankings.back");
    Press("rankings.back");
    Press("rankings.back");
    EXPECT_FALSE(screen().IsShown());
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
}

TEST_F(RankingsScreenTest, RankOneIsChampWhoeverIsRecordedAndStaleTiersAreSkipped) {
    UseRoster({{WeightDivision::Middle, BoxingLevel::Continental, 60},
               {WeightDivision::Middle, BoxingLevel::Continental, 50},
               {WeightDivision::Middle, BoxingLevel::Continental, 40},
               {WeightDivision::Middle, BoxingLevel::Continental, 1, true}});
    // Boxer 1 stays the recorded champion after dropping to the bottom of the table.
    RankHandler::SetAsChamp(BoxerAt(1));
    // Boxer 1 had 50 points, so losing 90 puts it below boxer 2 with 40, while the title record is
    // left alone.
    RankHandler::TakePoints(1, 90);
    // Precondition of the case: if the record had moved along with the points, the "Champ" text
    // below would prove nothing.
    ASSERT_EQ(RankHandler::Data().Champion(WeightDivision::Middle, BoxingLevel::Continental), 1);
    // The player's signed boxer joins the table and is highlighted.
    RankMap points = RankHandler::Data().BoxerPointsDictionary();
    // 45 lies between boxer 0 with 60 and boxer 2 with 40, so the signed boxer takes rank 2. The
    // map edited here is a copy and counts once it is set back.
    points[3] = 45;
    RankHandler::Data().SetBoxerPointsDictionary(points);
    // A tier change after the table was computed leaves a gap at its rank.
    ASSERT_EQ(RankHandler::AmountOfRanksInDivision(WeightDivision::Middle, BoxingLevel::Continental), 4);
    // Must come after the rank count above, which has the table computed with four boxers. Boxer 2
    // then still holds rank 3 of a tier it has left.
    BoxerAt(2).LevelOfBoxer = BoxingLevel::World;

    ui().OpenRankingsMenu();
    Press("rankings.division.Middle");
    Press("rankings.tier.Continental");
    // The computed order is 0, 3, 2, 1. Boxer 2 is skipped and the others keep their ranks, so the
    // texts go from "2" to "4" with no renumbering.
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{0, 3, 1}));
    EXPECT_EQ(RankTexts(), (std::vector<std::string>{"Champ", "2", "4"}));
    // The index is the place in rankBoxes: entry 0 is boxer 0 and entry 1 is the signed boxer 3.
    EXPECT_FALSE(screen().rankBoxes[0].highlight.visible);
    EXPECT_TRUE(screen().rankBoxes[1].highlight.visible);

    // Leaving the screen destroys the rows; showing it again starts at the divisions.
    ui().GoToMainMenu();
    EXPECT_TRUE(screen().rankBoxes.empty());
    ui().OpenRankingsMenu();
    // The screen was left on the rank list, so this shows that opening resets the pane and does
    // not resume it.
    EXPECT_EQ(screen().pane(), RankingsMenuUI::Pane::ChooseDivision);
}

// Fixture for the promoters league, which ranks the authored promoters together with the player.
class PromoterScreenTest : public PlayerFixture {
  protected:
    PromoterUI& screen() { return *static_cast<PromoterUI*>(game().ui().Screen("promoters")); }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& r : screen().promoterRows) out.push_back(r.name.text);
        return out;
    }
    // Returns the game's own list by reference, so edits made through it are what the screen reads
    // on opening.
    std::vector<PromoterSO>& Authored() { return gh().DefaultGameDataSo().Promoters; }
};

TEST_F(PromoterScreenTest, TheLeagueRanksByFollowersWithoutTheLastAuthoredPromoterAndWithThePlayer) {
    // One promoter is left out, so three authored ones leave at least two to be ranked against
    // each other.
    ASSERT_GE(Authored().size(), 3u);
    // The left-out promoter would lead the league if it were counted.
    Authored().back().Promoter.followers = 900000000;
    pd().SetPlayerName("Dana");
    Fund(7500);
    // The checks below expect the player in the last row, which holds as long as no ranked
    // promoter has fewer than 1000 followers; an equal one would still come first.
    pd().OwnPromoter().followers = 1000;

    game().ui().OpenPromoterUI();
    ASSERT_TRUE(screen().IsShown());
    const auto& rows = screen().promoterRows;
    // One authored promoter goes and the player comes in, so the count is unchanged: 3 authored
    // give 2 + 1 = 3 rows.
    ASSERT_EQ(rows.size(), Authored().size());
    // Holds pointers into the authored list, which must not grow or shrink while they are in use.
    std::vector<const Promoter*> expected;
    // Writing the bound as i + 1 < size drops the last entry without subtracting from an unsigned
    // size.
    for (std::size_t i = 0; i + 1 < Authored().size(); ++i) expected.push_back(&Authored()[i].Promoter);
    // Stable, so promoters with equal followers are expected in their authored order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Promoter* a, const Promoter* b) { return a->followers > b->followers; });
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(rows[i].isPlayer);
        EXPECT_EQ(rows[i].name.text, expected[i]->FirstName + " " + expected[i]->LastName);
        EXPECT_EQ(rows[i].picture.value, expected[i]->ProfilePicture.id);
        EXPECT_EQ(rows[i].value.text, std::to_string(expected[i]->promoterValue));
        EXPECT_EQ(rows[i].followers.text, std::to_string(expected[i]->followers));
    }
    const auto& player = rows.back();
    EXPECT_TRUE(player.isPlayer);
    // Row ids count from 1, so the last one carries the row count.
    EXPECT_EQ(player.row.id, "promoters.row." + std::to_string(rows.size()));
    EXPECT_EQ(player.name.text, "Dana");
    EXPECT_EQ(player.picture.value, screen().playerDP.id);
    // For the player the value column shows cash, where the other rows show promoterValue.
    EXPECT_EQ(player.value.text, std::to_string(pd().Cash()));
    EXPECT_EQ(player.followers.text, "1000");

    game().ui().GoToMainMenu();
    EXPECT_TRUE(screen().promoterRows.empty());
}

TEST_F(PromoterScreenTest, ThePlayerMovesUpByFollowersAndComesAfterAnEqualPromoter) {
    ASSERT_GE(Authored().size(), 3u);
    Authored()[0].Promoter.followers = 500;
    Authored()[1].Promoter.followers = 2000;
    // With 100 followers the rest stay below the 500 of promoter 0, which must come third. The
    // player ties with promoter 1 at 2000 and goes behind it.
    for (std::size_t i = 2; i < Authored().size(); ++i) Authored()[i].Promoter.followers = 100;
    pd().OwnPromoter().followers = 2000;

    game().ui().OpenPromoterUI();
    const auto& rows = screen().promoterRows;
    ASSERT_EQ(rows.size(), Authored().size());
    EXPECT_EQ(rows[0].name.text, Authored()[1].Promoter.FirstName + " " + Authored()[1].Promoter.LastName);
    EXPECT_TRUE(rows[1].isPlayer);
    EXPECT_EQ(rows[1].followers.text, "2000");
    EXPECT_EQ(rows[2].name.text, Authored()[0].Promoter.FirstName + " " + Authored()[0].Promoter.LastName);
}

// Needs no fixture, because TierEnabled is called without a screen or a game.
TEST(BoxerLevelTiers, EachTierOpensAboveItsStatisticOrFollowers) {
    struct Case {
        float stat;
        std::int32_t followers;
        bool national, continental, world;
    };
    // Each limit is tried at its value, where the tier is still closed, and one above it, where it
    // opens: 600 or 5000 for National, 1000 or 10000 for Continental, 1500 or 25000 for World. The
    // other number is 0 in the opening rows, so either one is enough by itself.
    const Case cases[] = {
        {0, 0, false, false, false},   {600, 5000, false, false, false},  {601, 0, true, false, false},
        {0, 5001, true, false, false}, {1000, 10000, true, false, false}, {1001, 0, true, true, false},
        {0, 10001, true, true, false}, {1500, 25000, true, true, false},  {1501, 0, true, true, true},
        {0, 25001, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stat << " / " << c.followers);
        // Domestic has no limit and is open even at 0 / 0.
        EXPECT_TRUE(BoxerLevelViewUI::TierEnabled(BoxingLevel::Domestic, c.stat, c.followers));
        EXPECT_EQ(BoxerLevelViewUI::TierEnabled(BoxingLevel::National, c.stat, c.followers), c.national);
        EXPECT_EQ(BoxerLevelViewUI::TierEnabled(BoxingLevel::Continental, c.stat, c.followers),
                  c.continental);
        EXPECT_EQ(BoxerLevelViewUI::TierEnabled(BoxingLevel::World, c.stat, c.followers), c.world);
    }
}

class BoxerLevelScreenTest : public PlayerFixture {
  protected:
    UIHandler& ui() { return game().ui(); }
    BoxerLevelViewUI& screen() { return *static_cast<BoxerLevelViewUI*>(ui().Screen("boxerLevel")); }
    // Dereferences the lookup directly, so the name must be that of a tier button on the screen.
    Control& Tier(const char* name) { return *screen().FindControl(std::string("boxerLevel.tier.") + name); }
    // A signed boxer that qualifies for National and below.
    Boxer SignNational() {
        Boxer b = Sign(0);
        // b is a copy, so the numbers are set on the game's own record, looked up by id.
        Boxer* mine = GameData::Instance()->GetBoxer(b.ID, true);
        // 700 is above National's 600 and below Continental's 1000; zero followers keep the other
        // route to a higher tier closed.
        mine->overallStat = 700;
        mine->followers = 0;
        return *mine;
    }
};

TEST_F(BoxerLevelScreenTest, OnlyOpenTiersBookAndTheChosenTierIsStored) {
    const Boxer b = SignNational();
    // Starts from a tier the boxer may not choose, so the later change to Domestic can only come
    // from the press.
    pd().SetSelectedBoxerLevel(BoxingLevel::World);
    // Set to true to show that booking a tier leaves the flag alone.
    UIHandler::_isMainEvent = true;
    // The screen gets a pointer to the local b, which lives until the test ends.
    screen().SetBoxer(&b);
    ui().OpenBoxerLevelScreen();
    ASSERT_TRUE(screen().IsShown());
    EXPECT_TRUE(Tier("Domestic").interactable);
    EXPECT_TRUE(Tier("National").interactable);
    EXPECT_FALSE(Tier("Continental").interactable);
    EXPECT_FALSE(Tier("World").interactable);
    EXPECT_EQ(Tier("World").textColor, screen().disabledTextColor);
    EXPECT_EQ(screen().FindControl("boxerLevel.tier.World.picture")->textColor,
              screen().disabledPictureMaterial);
    EXPECT_EQ(Tier("National").textColor, screen().enabledTextColor);
    EXPECT_FALSE(screen().FindControl("boxerLevel.marker")->visible);

    EXPECT_EQ(Tier("World").Press(), ControlResult::NotInteractable);
    screen().SelectLevelForBoxer("World");  // refused in code as well
    EXPECT_EQ(pd().CurrentSelectedBoxingLevel(), BoxingLevel::World);
    // The stored tier was World already, so the open screen is what tells a refusal from a
    // booking: an accepted tier closes it, as Domestic does below.
    EXPECT_TRUE(screen().IsShown());

    ASSERT_EQ(Tier("Domestic").Press(), ControlResult::Done);
    EXPECT_EQ(pd().CurrentSelectedBoxingLevel(), BoxingLevel::Domestic);
    EXPECT_FALSE(screen().IsShown());
    EXPECT_TRUE(ui().Screen("bookFightMenu")->IsShown());
    EXPECT_TRUE(UIHandler::_isMainEvent);
    // The flag is static and would carry over into later tests.
    UIHandler::_isMainEvent = false;
}

TEST_F(BoxerLevelScreenTest, WithoutABoxerNothingBooksAndBackOpensTheBoxersListOutsideTheTutorial) {
    ASSERT_NE(ui().Screen("boxers"), nullptr);
    ui().OpenBoxerLevelScreen();
    // Domestic passes TierEnabled for any numbers, so finding it closed shows that a boxer is
    // needed first.
    for (const char* t : {"World", "Continental", "National", "Domestic"})
        EXPECT_FALSE(Tier(t).interactable) << t;

    ui().isTutorialRunning = [] { return true; };
    // Opened again after each change of the tutorial callback, so that the back button and the
    // marker are set up for the new state.
    ui().OpenBoxerLevelScreen();
    EXPECT_FALSE(screen().FindControl("boxerLevel.back")->interactable);
    EXPECT_TRUE(screen().FindControl("boxerLevel.marker")->visible);

    // A cleared callback counts as no tutorial running, and the back button works again.
    ui().isTutorialRunning = nullptr;
    ui().OpenBoxerLevelScreen();
    ASSERT_EQ(screen().FindControl("boxerLevel.back")->Press(), ControlResult::Done);
    EXPECT_TRUE(ui().Screen("boxers")->IsShown());
    EXPECT_FALSE(screen().IsShown());
}

}  // namespace
}  // namespace ringcraft::testing
