// The screen table against the game it builds: every row becomes a registered screen under its id, in the
// table's order, and the hide order holds each hidden screen once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/TestGame.h"
#include "ui/shell/ScreenRegistry.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

class ScreenTableTest : public TestGame {};

TEST_F(ScreenTableTest, EveryRowIsBuiltAndRegisteredUnderItsIdInTableOrder) {
    std::vector<std::string> rows, registered;
    for (const ScreenDescription& d : ScreenTable()) {
        rows.emplace_back(d.id);
        UI* screen = game().ui().Screen(d.id);
        ASSERT_NE(screen, nullptr) << d.id;
        EXPECT_EQ(screen->Name(), d.id);
        EXPECT_EQ(FindScreen(d.id), &d);
    }
    // Parts a screen builds and registers itself (the pack reveal, the booking inventory) stand between.
    for (UI* s : game().ui().Screens())
        if (FindScreen(s->Name())) registered.push_back(s->Name());
    EXPECT_EQ(registered, rows);
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size());
    EXPECT_EQ(FindScreen("noSuchScreen"), nullptr);
}

TEST_F(ScreenTableTest, TheHideOrderFollowsTheRanks) {
    const std::vector<std::string_view>& order = HideOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "gymView");
    EXPECT_EQ(order.back(), "mainMenu");
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(FindScreen(order[i - 1])->hideRank, FindScreen(order[i])->hideRank) << order[i];
    // What is never hidden by it: the pop-ups, the loader, the house ad and the tutorial's hand.
    for (const char* id : {"houseAd", "loader", "tutorialHand", "mainEventNamePopup", "events"})
        EXPECT_EQ(std::count(order.begin(), order.end(), id), 0) << id;
}

}  // namespace
}  // namespace ringcraft::testing
