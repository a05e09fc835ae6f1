// The fight history: the selection pane, the rows newest first with their texts, and one boxer's fights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Fight.h"
#include "core/PlayerFixture.h"
#include "ui/screens/FightHistoryUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

class FightHistoryUITest : public PlayerFixture {
  protected:
    UIHandler& ui() { return game().ui(); }
    FightHistoryUI& screen() { return *static_cast<FightHistoryUI*>(ui().Screen("fightHistory")); }
    Boxer& Owned(std::int32_t id) {
        for (Boxer& b : gh().AllOwnedBoxers())
            if (b.ID == id) return b;
        ADD_FAILURE() << "not owned: " << id;
        return gh().AllOwnedBoxers().front();
    }
    // A fight of the player's boxer that happened `ago` before now.
    Fight Past(const Boxer& player, std::size_t opponent, TimeSpan ago, FightResult result,
               std::int32_t purse) {
        Fight f;
        f.BoxerOneID = player.ID;
        f.BoxerTwoID = Opponents().at(opponent).ID;
        f.Result = result;
        f._purse = purse;
        f.SetTimeToHappen(DateTime::Now() - ago);
        pd().PastFights().push_back(f);
        return f;
    }
    std::vector<std::string> Texts(const std::string& field) {
        std::vector<std::string> out;
        for (std::size_t n = 0; n < screen().rows.size(); ++n)
            out.push_back(screen().FindControl("fightHistory.row." + std::to_string(n) + "." + field)->text);
        return out;
    }
};

TEST_F(FightHistoryUITest, RowsAreNewestFirstWithPurseTimeSinceAndTheResultInWords) {
    const Boxer a = Sign(0);
    const Boxer b = Sign(1);
    // Stored out of order on purpose.
    Past(a, 0, TimeSpan(2, 3, 0, 0), FightResult::WinKO, 1500);
    const Fight recent = Past(b, 1, TimeSpan(0, 0, 40), FightResult::Lose, 700);
    Past(a, 2, TimeSpan(0, 30, 0), FightResult::Win, 900);
    Past(b, 3, TimeSpan(1, 1, 0, 0), FightResult::LoseKO, 1100);

    ui().GoToMainMenu();
    ui().OpenFightHistory();
    ASSERT_TRUE(screen().IsShown());
    ASSERT_EQ(screen().rows.size(), 4u);
    EXPECT_EQ(Texts("time"), (std::vector<std::string>{"less than a minute ago", "30 minutes ago",
                                                       "1 day, 1 hour ago", "2 days, 3 hours ago"}));
    EXPECT_EQ(Texts("result"), (std::vector<std::string>{"Lost on points", "Won on points",
                                                         "Lost by knockout", "Won by knockout"}));
    // The bare result stays in the value for the driver, and the colour tells a win from a loss.
    const Control* ko = screen().FindControl("fightHistory.row.3.result");
    EXPECT_EQ(ko->value, (Json{{"result", "WinKO"}, {"won", true}}));
    EXPECT_NE(ko->textColor, screen().FindControl("fightHistory.row.2.result")->textColor);
    EXPECT_EQ(Texts("purse"), (std::vector<std::string>{"$700", "$900", "$1100", "$1500"}));
    EXPECT_EQ(Texts("playerNick")[0], "\"" + b.NickName + "\"");
    EXPECT_EQ(Texts("opponentNick")[0], "\"" + Opponents().at(1).NickName + "\"");

    // Each shown fight maps to its row.
    const FightBoxUI* row = screen().RowFor(recent);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->row.id, "fightHistory.row.0");
    EXPECT_EQ(row->thisFight, recent);
}

TEST_F(FightHistoryUITest, SelectionLeavesOutRetiredBoxersWhoseFightsStillShowUnderAll) {
    const Boxer retired = Sign(0);
    const Boxer active = Sign(1);
    Owned(retired.ID).IsRetired = true;
    Past(retired, 0, TimeSpan(0, 5, 0, 0), FightResult::Win, 100);
    Past(active, 1, TimeSpan(0, 3, 0, 0), FightResult::Win, 200);
    Past(active, 2, TimeSpan(0, 1, 0, 0), FightResult::Lose, 300);

    ui().GoToMainMenu();
    ui().OpenFightHistory();
    ASSERT_EQ(screen().boxerBoxes.size(), 1u);
    EXPECT_EQ(screen().boxerBoxes[0].BoxerID, active.ID);
    EXPECT_EQ(screen().boxerBoxes[0].row.text, active.FirstName);
    EXPECT_EQ(screen().rows.size(), 3u);

    // One boxer's fights only, then all again.
    ASSERT_EQ(screen().FindControl("fightHistory.boxer." + std::to_string(active.ID))->Press(),
              ControlResult::Done);
    EXPECT_EQ(screen().shownBoxer(), active.ID);
    EXPECT_EQ(Texts("purse"), (std::vector<std::string>{"$300", "$200"}));
    ASSERT_EQ(screen().showAll.Press(), ControlResult::Done);
    EXPECT_EQ(Texts("purse"), (std::vector<std::string>{"$300", "$200", "$100"}));

    // A boxer handed over before the showing is shown alone, for that showing only.
    screen().SetBoxer(&Owned(retired.ID));
    ui().OpenFightHistory();
    EXPECT_EQ(Texts("purse"), (std::vector<std::string>{"$100"}));
    ui().OpenFightHistory();
    EXPECT_EQ(screen().rows.size(), 3u);

    // Leaving drops both panes.
    ui().GoToMainMenu();
    EXPECT_TRUE(screen().rows.empty());
    EXPECT_TRUE(screen().boxerBoxes.empty());
}

}  // namespace
}  // namespace ringcraft::testing
