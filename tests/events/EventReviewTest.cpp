// The review figures of a finished event: tickets, grade, followers, level, expense, income and their
// bookings.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/GameHandler.h"
#include "events/EventReview.h"
#include "events/ReviewFixture.h"
#include "objectives/ObjectiveHandler.h"

namespace ringcraft::testing {
namespace {

class EventReviewTest : public ReviewFixture {};

struct TicketCase {
    std::int32_t mine;
    std::int32_t theirs;
    std::int32_t general;
    std::int32_t vip;
};

TEST_F(EventReviewTest, TicketsComeFromTheFightersFollowersAloneOnTheFirstReview) {
    const TicketCase cases[] = {
        {1'000, 1'000, 100, 0},        // 60 is below the minimum
        {75'000, 258'334, 10'000, 0},  // the player's boxer is one follower short of VIP
        {75'001, 258'333, 10'000, 200},
        {100'000'000, 100'000'000, 5'000'000, 100'000},  // held to the maximum
    };
    int n = 0;
    for (const TicketCase& c : cases) {
        SCOPED_TRACE(c.mine);
        // A big promoter following must not count: the promoter's share is still 0 on the first review.
        pd().OwnPromoter().SetFollowers(1'000'000);
        pd()._boxers.clear();
        Own(2, c.mine);
        SetFollowers(4, c.theirs);
        UpcomingEvents& ev = AddPastEvent("Night " + std::to_string(n++), {});
        review().Settle(ev);
        EXPECT_EQ(ev._eventSumOfAllFighters, c.mine + c.theirs);
        EXPECT_EQ(ev._eventTicketSellGenerel, c.general);
        EXPECT_EQ(ev._eventTicketSellVIP, c.vip);
    }
    // The last one is far beyond every cap.
    const UpcomingEvents& big = pd()._pastEvents.back();
    EXPECT_EQ(big._eventFollowers, 500'000);
    EXPECT_EQ(big._eventLevel, 10'000.0f);
}

TEST_F(EventReviewTest, GradeLettersFollowTheirThresholds) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {111, "A"}, {110, "B"}, {95, "B"}, {94, "C"}, {75, "C"}, {74, "D"}, {50, "D"}, {49, "E"}, {-30, "E"}};
    for (const auto& [value, letter] : cases) EXPECT_EQ(EventReview::GradeLetter(value), letter) << value;
}

struct GradeCase {
    const char* name;
    FightSpec main;
    std::vector<FightSpec> undercards;
    std::int32_t value;
    const char* letter;
    std::int32_t tempGrade;  // 0: untouched
};

TEST_F(EventReviewTest, GradeValueFromResultsRanksAndHype) {
    // Boxer i holds rank i + 1.
    const GradeCase cases[] = {
        {"won, 3 vs 5", {2, 4, FightResult::Win, 0.5f}, {}, 260, "A", 1},
        {"lost, 3 vs 5", {2, 4, FightResult::Lose, 0.5f}, {}, 70, "D", 0},
        {"won at low hype", {2, 4, FightResult::Win, 0.15f}, {}, 78, "C", 3},
        {"lost at no hype", {2, 4, FightResult::Lose, 0.01f}, {}, 1, "E", 0},
        // 50 + 12 + 5 points; ranks 3+1+2 against 5+7+6.
        {"undercards count",
         {2, 4, FightResult::Win, 0.125f},
         {{0, 6, FightResult::WinKO, 0.1f}, {1, 5, FightResult::Lose, 0.1f}},
         99,
         "B",
         2},
        // Knocked out and unfought undercards add no points but their ranks still count: 0.25 x (12 + 18 -
        // 6).
        {"no points",
         {2, 4, FightResult::Lose, 0.25f},
         {{0, 6, FightResult::LoseKO, 0.1f}, {1, 5, FightResult::Waiting, 0.1f}},
         60,
         "D",
         0},
        // 0.25 x (17 + 13 - 5) x 10 = 62.5: halves go to the even number.
        {"half", {2, 4, FightResult::Lose, 0.25f}, {{1, 7, FightResult::Lose, 0.1f}}, 62, "D", 0},
    };
    for (const GradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        pd()._unlockedObjectives.clear();
        UpcomingEvents& ev = AddPastEvent(c.name, c.main, c.undercards);
        std::int32_t tempGrade = 0;
        EXPECT_EQ(review().GetGrade(ev.mainFight(), ev, &tempGrade), c.letter);
        EXPECT_EQ(ev._eventGrade, c.value);
        EXPECT_EQ(tempGrade, c.tempGrade);
        // The rating objective (target C) hears A, B and C; C reaches it and unlocks it (its counter resets).
        if (c.tempGrade == 3) {
            EXPECT_TRUE(game().objectives().IsUnlocked(9));
            EXPECT_EQ(RatingCounter(), 0);
        } else if (c.tempGrade != 0) {
            EXPECT_EQ(RatingCounter(), c.tempGrade);
        }
    }
}

TEST_F(EventReviewTest, AStoredGradeIsNotRecomputedNorToldAgain) {
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Win, 0.5f});
    std::int32_t tempGrade = 0;
    review().GetGrade(ev.mainFight(), ev, &tempGrade);
    ASSERT_EQ(RatingCounter(), 1);

    // Ranks and result change afterwards; the grade stays and the objectives hear nothing.
    game().objectives().RateEvent(2);
    ev.mainFight().Result = FightResult::LoseKO;
    tempGrade = 0;
    EXPECT_EQ(review().GetGrade(ev.mainFight(), ev, &tempGrade), "A");
    EXPECT_EQ(tempGrade, 0);
    EXPECT_EQ(RatingCounter(), 2);
}

TEST_F(EventReviewTest, ADEventDoesNotTellTheObjectives) {
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Lose, 0.5f});
    std::int32_t tempGrade = 0;
    review().Settle(ev, &tempGrade);
    EXPECT_EQ(ev._eventGrade, 70);
    EXPECT_EQ(tempGrade, 0);
    EXPECT_EQ(RatingCounter(), 0);
}

TEST_F(EventReviewTest, AnAEventAtTheMinimumsWinsItsFollowersAndTheLowestALevel) {
    Own(2, 1'000);
    SetFollowers(4, 1'000);
    const std::int32_t followersBefore = pd().OwnPromoter().Followers();
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Win, 0.5f});
    review().Settle(ev);
    // 100 general + 0 VIP + 0.5 x 2000 / 20 audience = 150; A: N(150 x 1.08) x 2.
    EXPECT_EQ(ev._eventTVaudience, 50);
    EXPECT_EQ(ev._eventFollowers, 324);
    EXPECT_EQ(ev._eventLevel, 7'000.0f);
    EXPECT_EQ(pd().OwnPromoter().Followers(), followersBefore + 324);
    EXPECT_EQ(ev._afterEventPromoterFollowers, followersBefore + 324);
}

TEST_F(EventReviewTest, GradeEGivesLevelOneThousandSoThePromoterRisesByATenthOneToNine) {
    pd().OwnPromoter().SetPromoterLevel(2.0f);
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Lose, 0.01f});
    review().Settle(ev);
    ASSERT_EQ(EventReview::GradeLetter(ev._eventGrade), "E");
    EXPECT_EQ(ev._eventLevel, 1'000.0f);
    const float rise = pd().OwnPromoter().PromoterLevel() - 2.0f;
    EXPECT_GE(rise, 1.1f - 1e-5f);
    EXPECT_LE(rise, 1.9f + 1e-5f);
    EXPECT_NEAR(rise * 10.0f, std::round(rise * 10.0f), 1e-3f);
    EXPECT_EQ(ev._afterEventPromoterLevel, pd().OwnPromoter().PromoterLevel());
}

TEST_F(EventReviewTest, EveryLevelReadingDrawsAFreshTenth) {
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Lose, 0.01f});
    review().Settle(ev);
    std::set<int> tenths;
    for (int i = 0; i < 100; ++i) {
        const float level = review().GetEventLevel(ev.mainFight(), ev);
        const int k = static_cast<int>(std::lround((level - 1.0f) * 10.0f));
        EXPECT_NEAR(level, 1.0f + static_cast<float>(k) / 10.0f, 1e-5f);
        tenths.insert(k);
    }
    EXPECT_EQ(*tenths.begin(), 1);
    EXPECT_EQ(*tenths.rbegin(), 9);
    EXPECT_EQ(ev._eventLevel, 1'000.0f);
}

TEST_F(EventReviewTest, BelowPromoterLevelTenOnlyTicketsAreIncomeAndBooked) {
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Lose, 0.01f});
    const Fight main = ev.mainFight();
    review().Settle(ev);
    // 100 general tickets: 3000 in, 1000 venue costs out; the lost main fight counts its losing purse.
    EXPECT_EQ(ev._eventIncome, 400 + 3'000);
    EXPECT_EQ(ev._eventExpense, main.Cost() + 1'000);
    EXPECT_EQ(PrizeMoneyTotal(), 3'000);
    EXPECT_EQ(FightCostsTotal(), -1'000);
    EXPECT_EQ(pd().Cash(), 3'000 - 1'000);
}

TEST_F(EventReviewTest, AbovePromoterLevelTenTelevisionIsIncomeAndSponsorsAreCountedButNotBooked) {
    Own(2, 1'000);
    SetFollowers(4, 1'000);
    pd().OwnPromoter().SetPromoterLevel(15.0f);
    pd()._sponsorLevel = 10;  // above 9 every payout counts ten times
    std::int32_t sponsors = 0;
    for (const Sponsor& s : GameHandler::Instance()->CurrentSponsors()) sponsors += 10 * s.fightPayout;
    ASSERT_GT(sponsors, 0);
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Win, 0.5f},
                                      {{0, 6, FightResult::Lose, 0.1f}, {1, 5, FightResult::WinKO, 0.1f}});
    review().Settle(ev);
    // Audience 50, so television brings 2; purses: the won main fight and undercard, the lost one's loser
    // share.
    EXPECT_EQ(ev._eventIncome, 2 + (1'000 + 400 + 1'000) + 3'000 + sponsors);
    EXPECT_EQ(PrizeMoneyTotal(), 2 + 3'000);
    EXPECT_EQ(pd()._sponsorLevel, 10);  // 25 is far from the next sponsor's threshold
}

TEST_F(EventReviewTest, SettlingTwiceBooksOnceAndKeepsEveryFigure) {
    Own(2, 90'000);
    SetFollowers(4, 500'000);
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Win, 0.5f});
    const EventReviewFigures first = review().Settle(ev);
    const std::int32_t cash = pd().Cash();
    const Promoter promoter = pd().OwnPromoter();

    // Everything the figures were made from changes; the second review reads what was stored.
    SetFollowers(4, 10);
    pd().OwnPromoter().SetFollowers(5);
    const EventReviewFigures second = review().Settle(ev);
    EXPECT_EQ(second.general, first.general);
    EXPECT_EQ(second.vip, first.vip);
    EXPECT_EQ(second.tvAudience, first.tvAudience);
    EXPECT_EQ(second.expense, first.expense);
    EXPECT_EQ(second.income, first.income);
    EXPECT_EQ(second.grade, first.grade);
    EXPECT_EQ(second.followersAfter, first.followersAfter);
    EXPECT_EQ(second.levelAfter, first.levelAfter);
    EXPECT_EQ(pd().Cash(), cash);
    EXPECT_EQ(pd().OwnPromoter().PromoterLevel(), promoter.PromoterLevel());
    // An A at this size reaches level 10, so the promoter ends above 10 and television was booked too.
    EXPECT_EQ(PrizeMoneyTotal(), first.ticketIncome + first.tvAudience / 20);
    EXPECT_EQ(FightCostsTotal(), -first.venueCosts);
}

TEST_F(EventReviewTest, ReachingTheSponsorThresholdUnlocksTheNextSponsor) {
    pd().OwnPromoter().SetPromoterLevel(15.0f);  // an A adds at least 7.1: past 20 x 0 + 20
    UpcomingEvents& ev = AddPastEvent("Night", {2, 4, FightResult::Win, 0.5f});
    review().Settle(ev);
    EXPECT_EQ(pd().SponsorLevel(), 1);

    pd().OwnPromoter().SetPromoterLevel(20.0f);  // 21.1 .. 21.9 is short of 20 x 1 + 20
    UpcomingEvents& next = AddPastEvent("Next", {2, 4, FightResult::Lose, 0.01f});
    review().Settle(next);
    EXPECT_EQ(pd().SponsorLevel(), 1);
}

}  // namespace
}  // namespace ringcraft::testing
