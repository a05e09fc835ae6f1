// Events: the skip's time arithmetic and effects on both copies of every fight, the undercard and skip
// limits, the event notification, and finding events whose IDs are shared.
#include <gtest/gtest.h>

#include "core/PlayerFixture.h"
#include "events/EventRules.h"
#include "events/UpcomingEvents.h"

namespace ringcraft::testing {
namespace {

TimeSpan Secs(double s) { return TimeSpan::FromSeconds(s); }

TEST(EventRulesTest, SkippedTimeMovesFourteenMinutesOrToThreeSecondsFromNow) {
    const DateTime now(2027, 1, 4, 10, 0, 0, 0, DateTimeKind::Local);
    struct Case {
        double gapSeconds;     // main fight this far ahead
        double expectedAfter;  // new main fight this far ahead
    };
    for (const Case& c : {Case{40 * 60, 26 * 60}, Case{26 * 60, 12 * 60}, Case{12 * 60, 3},
                          Case{15 * 60, 3},           // exactly 15 minutes: to now + 3 s
                          Case{15 * 60 + 1, 60 + 1},  // just beyond: 14 minutes forward
                          Case{3 * 3600 + 5, 3 * 3600 + 5 - 14 * 60},
                          Case{12 * 60 + 30.6, 3.6}}) {  // the gap's fraction of a second stays
        const DateTime after = EventRules::SkippedTime(now + Secs(c.gapSeconds), now);
        EXPECT_NEAR((after - now).TotalSeconds(), c.expectedAfter, 1e-6) << c.gapSeconds;
    }
}

class EventsTest : public PlayerFixture {
  protected:
    // A main event with `undercards` undercards, all booked at 10:00 (main fight at 10:15).
    UpcomingEvents& Book(int undercards) {
        std::vector<Boxer> opp = Opponents();
        const Boxer main = Sign(0);
        EXPECT_TRUE(gh().AddFight(main, opp.at(0), true, "Night One", 0));
        const std::int32_t id = pd().UpcomingEvents().back().MainEventId();
        for (int k = 1; k <= undercards; ++k)
            EXPECT_TRUE(gh().AddFight(Sign(k), opp.at(k), false, "Night One", id));
        return pd().UpcomingEvents().back();
    }
    // An event record alone, its main fight `gap` ahead of now.
    static UpcomingEvents Ahead(TimeSpan gap, int undercards = 0, bool skipped = false) {
        UpcomingEvents e;
        e.mainFight().SetTimeToHappen(DateTime::Now() + gap);
        e.UndercardsFight().resize(static_cast<std::size_t>(undercards));
        e.SetIsFightTimeSkiped(skipped);
        return e;
    }
    void SetCash(std::int32_t cash) { pd().SetCash(cash); }
};

TEST_F(EventsTest, ASkipMovesBothCopiesOfEveryFightChargesAndReschedulesTheNotification) {
    UpcomingEvents& event = Book(3);
    const std::int32_t playerBoxer = event.mainFight().BoxerOneID;
    clock().Set(TestStartUtc() - 25 * kTicksPerMinute);  // 09:35: the main fight is 40 minutes away
    SetCash(5000);
    notifications().log.clear();

    const DateTime expected[] = {DateTime(2027, 1, 4, 10, 1, 0, 0, DateTimeKind::Local),
                                 DateTime(2027, 1, 4, 9, 47, 0, 0, DateTimeKind::Local)};
    for (const DateTime& want : expected) {
        const DateTime got = EventRules::SkipFightTime(pd(), game().bank(), event);
        EXPECT_EQ(got, want);
    }
    const DateTime n = pd().UpcomingEvents().back().mainFight().TimeToHappen();
    EXPECT_EQ(n, expected[1]);

    // Both copies moved: the undercards 3, 6 and 9 seconds before, in the order they were added.
    const UpcomingEvents& after = pd().UpcomingEvents().back();
    ASSERT_EQ(after.UndercardsFight().size(), 3u);
    const auto& upcoming = pd().UpcomingFights();
    ASSERT_EQ(upcoming.size(), 4u);
    EXPECT_EQ(upcoming[0], after.mainFight());
    for (std::size_t k = 0; k < 3; ++k) {
        const Fight& under = after.UndercardsFight()[k];
        EXPECT_EQ(under.TimeToHappen(), n - Secs(3.0 * static_cast<double>(k + 1))) << k;
        EXPECT_EQ(under.BoxerOneID, upcoming[k + 1].BoxerOneID);
        EXPECT_EQ(under, upcoming[k + 1]) << k;
    }
    // The ID stays what it was at creation.
    EXPECT_EQ(after.MainEventId(),
              EventIdFromTime(DateTime(2027, 1, 4, 10, 15, 0, 0, DateTimeKind::Local).ToBinary()));
    EXPECT_TRUE(after.IsFightTimeSkiped());

    EXPECT_EQ(pd().Cash(), 2000);
    EXPECT_EQ(game().bank().BankData().Outgoing(BankTransactionOutgoing::SkipFightTimeCost), -3000);
    const std::vector<std::string> log = {"cancel", "schedule", "cancel", "schedule"};
    EXPECT_EQ(notifications().log, log);
    ASSERT_EQ(notifications().scheduled.count(playerBoxer), 1u);
    EXPECT_EQ(notifications().scheduled.at(playerBoxer).fireAtUtc, n.ToUniversalTime().Ticks());

    // What was saved is what is held.
    PlayerData saved = PlayerFromFile();
    ASSERT_EQ(saved.UpcomingEvents().size(), 1u);
    EXPECT_TRUE(saved.UpcomingEvents()[0].IsFightTimeSkiped());
    EXPECT_EQ(saved.UpcomingEvents()[0].UndercardsFight(), after.UndercardsFight());
    EXPECT_EQ(saved.UpcomingFights(), upcoming);
}

TEST_F(EventsTest, UndercardsBookedAfterTheMainFightMovedStillJoinTheirEvent) {
    UpcomingEvents& event = Book(1);
    clock().Set(TestStartUtc() - 25 * kTicksPerMinute);
    SetCash(1500);
    EventRules::SkipFightTime(pd(), game().bank(), event);
    // The ID no longer matches the main fight's time; the event is still found by its name.
    const UpcomingEvents& moved = pd().UpcomingEvents().back();
    ASSERT_NE(moved.MainEventId(), EventIdFromTime(moved.mainFight()._timeToHappen));
    EXPECT_EQ(FindEvent(pd().UpcomingEvents(), moved.MainEventId(), "Night One"), &moved);
    EXPECT_EQ(FindEvent(pd().UpcomingEvents(), moved.MainEventId(), moved.mainFight()._timeToHappen), &moved);
}

TEST_F(EventsTest, SkipAndUndercardLimits) {
    SetCash(1500);
    struct Case {
        const char* what;
        TimeSpan gap;
        int undercards;
        bool skipped;
        bool canSkip;
        bool canTakeUndercard;
    };
    const Case cases[] = {
        {"far, empty", TimeSpan(0, 30, 0), 0, false, true, true},
        {"six minutes", TimeSpan(0, 6, 0), 0, false, false, true},
        {"just over six", TimeSpan(0, 6, 1), 0, false, true, true},
        {"five minutes", TimeSpan(0, 5, 0), 0, false, false, false},
        {"just over five", TimeSpan(0, 5, 1), 0, false, false, true},
        {"four undercards", TimeSpan(0, 30, 0), 4, false, true, true},
        {"five undercards", TimeSpan(0, 30, 0), 5, false, true, false},
        {"skipped", TimeSpan(2, 0, 0), 0, true, true, false},
        {"passed", -TimeSpan(0, 1, 0), 0, false, false, false},
    };
    for (const Case& c : cases) {
        const UpcomingEvents e = Ahead(c.gap, c.undercards, c.skipped);
        EXPECT_EQ(EventRules::IsSkipFightTime(game().bank(), e, false), c.canSkip) << c.what;
        EXPECT_FALSE(EventRules::IsSkipFightTime(game().bank(), e, true)) << c.what << " during the tutorial";
        EXPECT_EQ(EventRules::CanTakeUndercard(e), c.canTakeUndercard) << c.what;
    }
    SetCash(1499);
    EXPECT_FALSE(EventRules::IsSkipFightTime(game().bank(), Ahead(TimeSpan(1, 0, 0)), false));
}

TEST(FindEventTest, SharedIdsAreToldApartByNameOrByTheMainFightsTime) {
    std::vector<UpcomingEvents> events(3);
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    for (std::size_t i = 0; i < 3; ++i) {
        events[i].SetUpEventsName(names[i]);
        events[i].SetMainEventId(i < 2 ? 77 : 78);
        events[i].mainFight()._timeToHappen = static_cast<std::int64_t>(100 + i);
    }
    EXPECT_EQ(FindEvent(events, 77, "Alpha"), &events[0]);
    EXPECT_EQ(FindEvent(events, 77, "Beta"), &events[1]);
    EXPECT_EQ(FindEvent(events, 77, "Nobody"), &events[1]);  // the last with the ID
    EXPECT_EQ(FindEvent(events, 78, "Alpha"), &events[2]);
    EXPECT_EQ(FindEvent(events, 79, "Alpha"), nullptr);
    EXPECT_EQ(FindEvent(events, 77, std::int64_t{100}), &events[0]);
    EXPECT_EQ(FindEvent(events, 77, std::int64_t{102}), nullptr);
}

}  // namespace
}  // namespace ringcraft::testing
