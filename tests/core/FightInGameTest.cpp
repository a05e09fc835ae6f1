// Fights in a running game: construction, the scheduled moment, hype and purses.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Fight.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "events/UpcomingEvents.h"
#include "rankings/RankHandler.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

class FightInGame : public testing::TestGame {
  protected:
    PlayerData& pd() { return GameHandler::Instance()->PlayerData(); }
    DefaultGameDataSO& content() { return GameHandler::Instance()->DefaultGameDataSo(); }

    // Gives the player the first pool boxer; returns its ID.
    std::int32_t OwnPoolBoxer() {
        for (const Boxer& b : GameData::Instance()->AllBoxers())
            if (b.Buyable) {
                pd().SetBoxers({b});
                return b.ID;
            }
        ADD_FAILURE() << "no pool boxer";
        return 0;
    }
    std::int32_t AnOpponent() {
        for (const Boxer& b : GameData::Instance()->AllBoxers())
            if (!b.Buyable) return b.ID;
        ADD_FAILURE() << "no opponent";
        return 0;
    }
    static DateTime At(int h, int m, int s) { return DateTime(2027, 1, 4, h, m, s, 0, DateTimeKind::Local); }
    static UpcomingEvents Event(const std::string& name, DateTime main, int undercards) {
        UpcomingEvents e;
        e.SetUpEventsName(name);
        Fight f;
        f.SetTimeToHappen(main);
        e.SetMainFight(f);
        for (int i = 0; i < undercards; ++i) e.UndercardsFight().push_back(Fight{});
        return e;
    }
};

TEST_F(FightInGame, ConstructionSettlesSidesMomentAndPurses) {
    const std::int32_t mine = OwnPoolBoxer();
    const std::int32_t other = AnOpponent();
    // The player's boxer is found on either side.
    Fight f(other, mine, true, "Night");
    ASSERT_NE(f.PlayerBoxer(), nullptr);
    EXPECT_EQ(f.PlayerBoxer()->ID, mine);
    EXPECT_EQ(f.PlayerBoxer(), &pd().Boxers()[0]);
    EXPECT_EQ(f.OtherBoxer()->ID, other);
    EXPECT_EQ(f.Result, FightResult::Waiting);
    EXPECT_TRUE(f.IsMainFight());
    EXPECT_NE(f._hype, Fight::kUnsetHype);
    EXPECT_EQ(f._startPopularity, pd().Boxers()[0].Popularity());
    EXPECT_EQ(f._startFollowers, static_cast<float>(pd().Boxers()[0].followers));
    EXPECT_NE(f._purse, 0);
    EXPECT_EQ(f._losingPurse,
              static_cast<std::int32_t>(std::nearbyint(0.5f * pd().Boxers()[0].Popularity() * f._purse)));
    // No upcoming events: a main event is 15 minutes away.
    EXPECT_EQ(f.TimeToHappen(), At(10, 15, 0));
}

TEST_F(FightInGame, WaitTimeForMainEventsAndUndercards) {
    pd().SetUpcomingEvents(
        {Event("Night", At(19, 0, 0), 0), Event("Night", At(20, 0, 0), 1), Event("Other", At(21, 0, 0), 0)});
    // The last event bearing the name decides; its second undercard goes 6 seconds before the main fight.
    EXPECT_EQ(Fight::WaitTime(false, nullptr, "Night"), At(19, 59, 54));
    EXPECT_EQ(Fight::WaitTime(false, nullptr, "night"), At(10, 15, 0));  // names match exactly
    EXPECT_EQ(Fight::WaitTime(true, nullptr, "Night"), At(11, 0, 0));    // 15 min x (3 events + 1)
}

TEST_F(FightInGame, StoredPurseIsNeverRecomputed) {
    const std::int32_t mine = OwnPoolBoxer();
    Fight f(mine, AnOpponent(), false, "Night");
    const std::int32_t purse = f._purse;
    ASSERT_NE(purse, 0);

    Boxer* other = f.OtherBoxer();
    other->CurrentPay += 5000;
    pd().Boxers()[0].followers += 100000;
    EXPECT_EQ(f.Purse(), purse);

    // The same booking asked afresh sees the change.
    Fight fresh = f;
    fresh._purse = 0;
    EXPECT_EQ(fresh.Purse(), purse + 5000);
}

TEST_F(FightInGame, HypeFromFollowersPointsAndRankGap) {
    const std::int32_t mine = OwnPoolBoxer();
    Fight f(mine, AnOpponent(), false, "Night");
    Boxer* p = f.PlayerBoxer();
    Boxer* o = f.OtherBoxer();
    const int gap = std::abs(RankHandler::GetRankFromBoxer(*p) - RankHandler::GetRankFromBoxer(*o));

    struct Case {
        int playerFollowers, otherFollowers, otherPoints;
        float expected;  // before the rank-gap deduction
    };
    const Case cases[] = {
        {10000, 10000, 50, 0.25f},  // 0.2 + 0.05: no deduction at or below 0.3
        {0, 0, 0, 0.01f},           // held at the floor
        {20000, 20000, 100, 0.5f},  // above 0.3: the rank gap is taken off
        {900000, 0, 0, 1.0f},       // held at the top
    };
    for (const Case& c : cases) {
        p->followers = c.playerFollowers;
        o->followers = c.otherFollowers;
        o->RankPoints = c.otherPoints;
        f._hype = Fight::kUnsetHype;
        const float expected = c.expected > 0.3f ? c.expected - 0.01f * gap : c.expected;
        EXPECT_NEAR(f.Hype(), expected, 1e-5f) << c.playerFollowers << "/" << c.otherFollowers;
        EXPECT_EQ(f._hype, f.Hype());  // stored
    }
}

}  // namespace
}  // namespace ringcraft
