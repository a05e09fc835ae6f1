// What a decided fight does to a boxer: gain tables, statistic and follower gains, popularity, ranking
// points.
#include <gtest/gtest.h>

#include <numeric>

#include "fight/FightHandler.h"
#include "fight/OutcomeFixture.h"
#include "rankings/RankData.h"
#include "rankings/RankHandler.h"

namespace ringcraft::testing {
namespace {

using R = FightResult;

// The gap is the opponent's rank minus the boxer's own, so a negative gap means a better-ranked
// opponent and a larger reward for winning. The outer rows are open-ended: -30 reads the row of
// -10, and 40 reads the row of 10.
TEST(BoxerGainTables, RowsAtTheirBorders) {
    struct Case {
        std::int32_t gap;
        std::int32_t stat[4];  // Win, Lose, WinKO, LoseKO
        std::int32_t followers[4];
    } cases[] = {
        {-30, {20, 4, 25, 2}, {30000, 700, 50000, 300}}, {-10, {20, 4, 25, 2}, {30000, 700, 50000, 300}},
        {-9, {15, 3, 20, 1}, {25000, 600, 40000, 200}},  {-5, {10, 2, 14, 1}, {10000, 250, 15000, 0}},
        {-1, {7, 2, 10, 1}, {2000, 100, 3000, 0}},       {0, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {1, {7, 1, 10, 1}, {1800, 50, 2400, 0}},         {2, {6, 1, 9, 0}, {1400, 0, 1900, -50}},
        {3, {6, 1, 8, 0}, {1200, 0, 1700, -50}},         {4, {6, 1, 8, 0}, {900, 0, 1400, -100}},
        {5, {5, 1, 7, 0}, {700, 0, 1000, -200}},         {6, {4, 1, 6, 0}, {500, 0, 700, -250}},
        {7, {4, 1, 6, 0}, {250, -50, 450, -300}},        {8, {3, 1, 5, 0}, {200, -100, 400, -350}},
        {9, {3, 1, 5, 0}, {150, -150, 300, -400}},       {10, {2, 0, 4, 0}, {100, -200, 300, -500}},
        {40, {2, 0, 4, 0}, {100, -200, 300, -500}},
    };
    // Same order as the columns of stat and followers above; the index i pairs them.
    const R results[] = {R::Win, R::Lose, R::WinKO, R::LoseKO};
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Boxer::GetStatPoint(results[i], c.gap), c.stat[i])
                << "gap " << c.gap << " result " << i;
            EXPECT_EQ(Boxer::GetPopularity(results[i], c.gap), c.followers[i])
                << "gap " << c.gap << " result " << i;
        }
        // An undecided fight gives -1 at every gap listed, the same value that a gap of 0 gives
        // for a decided one.
        EXPECT_EQ(Boxer::GetStatPoint(R::Waiting, c.gap), -1);
        EXPECT_EQ(Boxer::GetPopularity(R::Waiting, c.gap), -1);
    }
}

class BoxerProgressionTest : public OutcomeFixture {
  protected:
    // Points are split at random among the six statistics, so the tests can predict only the
    // change in their sum.
    static float Total(const Boxer& b) {
        return b._chin + b._power + b._speed + b._technique + b._defense + b._stamina;
    }
    // A computer boxer's live record in the game database.
    Boxer& Computer(std::size_t k) { return *GameData::Instance()->GetBoxer(Opponents().at(k).ID, false); }
    // Returns -1 for a boxer with no entry, which keeps it apart from one that is entered with 0
    // points.
    std::int32_t Points(std::int32_t id) {
        const auto points = RankHandler::Data().BoxerPointsDictionary();
        const auto it = points.find(id);
        return it == points.end() ? -1 : it->second;
    }
    // Gives the boxer the points that put it at `rank` of its table.
    void PlaceAt(Boxer& b, std::int32_t rank) {
        // The rank that a number of points gives depends on the points of the others in the table,
        // so this tries 100 down to 1 and keeps the first that fits. Weight and LevelOfBoxer must
        // be set before the call, as they choose the table. The dictionary is a copy here and has
        // to be written back before the rank is read.
        for (std::int32_t v = 100; v >= 1; --v) {
            auto points = RankHandler::Data().BoxerPointsDictionary();
            points[b.ID] = v;
            RankHandler::Data().SetBoxerPointsDictionary(points);
            if (RankHandler::GetRankFromBoxer(b) == rank) return;
        }
        // FAIL leaves only this helper; the calling test goes on with the boxer at the wrong rank.
        FAIL() << "no points give rank " << rank;
    }
};

// The points gained are the table value times a factor for the card level, rounded to a whole
// number. A win at gap -5 is worth 10: times 1.15 for Champion is 11.5, times 1.25 for HallOfFamer
// is 12.5, and both become 12. Prospect has factor 1, so its gains are the table values
// themselves.
TEST_F(BoxerProgressionTest, StatisticPointsByCardLevel) {
    struct Case {
        CardLevel level;
        R result;
        std::int32_t gap;
        float gained;
    } cases[] = {
        {CardLevel::Prospect, R::Win, -3, 9},     {CardLevel::Journeyman, R::Win, -3, 7},  // 7.2
        {CardLevel::Champion, R::Win, -5, 12},     // 11.5: halves go to the even number
        {CardLevel::HallOfFamer, R::Win, -5, 12},  // 12.5
        {CardLevel::Champion, R::WinKO, -10, 29},  // 28.75
        {CardLevel::Prospect, R::Win, 0, 0},       // -1 changes nothing
        {CardLevel::Prospect, R::LoseKO, 2, 0},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so gains don't add up from one case to the next.
        Boxer b = Pool().at(0);
        const float before = Total(b);
        b.StatCalculation(c.result, c.level, c.gap);
        EXPECT_FLOAT_EQ(Total(b) - before, c.gained) << static_cast<int>(c.level) << " gap " << c.gap;
        // The stored overall value must be brought up to date together with the six statistics.
        EXPECT_FLOAT_EQ(b.overallStat, b.AllStats());
    }
    Boxer computer = Opponents().at(0);  // computer promoters' boxers never gain
    const float before = Total(computer);
    computer.StatCalculation(R::WinKO, CardLevel::HallOfFamer, -10);
    EXPECT_FLOAT_EQ(Total(computer), before);
}

TEST_F(BoxerProgressionTest, NinePointsGiveEachStatisticAtLeastOne) {
    // The split is random, so one run could meet the limits by luck; thirty runs make a wrong
    // split likely to show.
    for (int i = 0; i < 30; ++i) {
        Boxer b = Pool().at(0);
        const Boxer before = b;
        b.StatCalculation(R::Win, CardLevel::Prospect, -3);
        const float gains[] = {b._power - before._power,     b._technique - before._technique,
                               b._defense - before._defense, b._speed - before._speed,
                               b._stamina - before._stamina, b._chin - before._chin};
        for (float g : gains) {
            EXPECT_GE(g, 1);
            EXPECT_LE(g, 4);  // one each, and the remainder 3 at most on one
        }
    }
}

// Above 6, each of the parts first gets v / 6 and the remainder is spread at random: 13 gives at
// least 2 each with 1 left over. At 6 or less a part may be 0, even for 6 itself. A negative value
// counts as 0, so -5 gives only zeros.
TEST_F(BoxerProgressionTest, RandomlyDividedKeepsTheSum) {
    for (std::int32_t v : {-5, 0, 1, 5, 6, 7, 13, 40}) {
        const auto d = Boxer::RandomlyDivided(v);
        EXPECT_EQ(std::accumulate(d.begin(), d.end(), 0), std::max(v, 0)) << v;
        for (std::int32_t x : d) EXPECT_GE(x, v > 6 ? v / 6 : 0) << v;
    }
}

// The gain is a tenth of the table value plus the PR manager's term, times a factor for the card
// level, then rounded. For the last case: 30000 / 10 = 3000, plus 95 * 8 * 1.2 = 912, makes 3912,
// and times 11 that is 43032. Unlike with statistics, the -1 of gap 0 is not skipped: it gives the
// -0.1, and 35.9 rounds to 36.
TEST_F(BoxerProgressionTest, FollowersFromAResult) {
    struct Case {
        CardLevel level;
        R result;
        std::int32_t gap;
        std::int32_t boxingFollowers;
        std::int32_t gained;
    } cases[] = {
        {CardLevel::Prospect, R::Win, -3, 25, 436},      // 400 + 1.2 * 25 * 1.2
        {CardLevel::Prospect, R::Win, -3, 15, 400},      // no PR term at 20 or less
        {CardLevel::Journeyman, R::Win, -3, 25, 392},    // 436 * 0.9
        {CardLevel::Prospect, R::Win, 0, 25, 36},        // -0.1 + 36
        {CardLevel::Champion, R::LoseKO, 10, 25, -220},  // (-50 + 6) * 5
        {CardLevel::HallOfFamer, R::Win, -10, 95, 43032},
    };
    for (const Case& c : cases) {
        prManager().boxingFollowers = c.boxingFollowers;
        // An opponent will do here, because followers change for computer promoters' boxers too,
        // while their statistics don't.
        Boxer b = Opponents().at(0);
        b.followers = 1000;
        b.PopularityCalculation(c.result, c.level, c.gap);
        EXPECT_EQ(b.followers - 1000, c.gained) << static_cast<int>(c.level) << " gap " << c.gap;
    }
}

// The result is f times the multiplier of its band, and the upper border belongs to the lower
// band: 30 * 1.2 = 36, but 31 * 1.8 = 55.8. At 20 or less nothing is added.
TEST_F(BoxerProgressionTest, BoxerFollowerMultiplierBands) {
    struct Case {
        std::int32_t f;
        float result;  // with offset 1 and nothing to add to
    } cases[] = {{20, 0},   {21, 25.2f}, {30, 36},  {31, 55.8f}, {40, 72},  {41, 90.2f},
                 {50, 110}, {60, 180},   {70, 315}, {80, 416},   {90, 540}, {91, 728}};
    for (const Case& c : cases) {
        prManager().boxingFollowers = c.f;
        EXPECT_NEAR(Boxer::UpdateBoxerFollowersByPRManager(0, 1), c.result, 1e-3) << c.f;
    }
    prManager().boxingFollowers = 50;
    // The offset scales only the manager's part, not the base: 7 + 50 * 2.2 * 0.5 = 62.
    EXPECT_NEAR(Boxer::UpdateBoxerFollowersByPRManager(7, 0.5f), 62, 1e-3);
}

// The fraction is cut off, not rounded as it is for a boxer's followers: 21 * 2 * 1.2 = 50.4 adds
// 50. The promoter is shared by all cases, so each one measures from its own starting count.
TEST_F(BoxerProgressionTest, PromoterFollowersThroughThePRManager) {
    struct Case {
        std::int32_t f;
        std::int32_t gained;  // trunc(f * 2 * m)
    } cases[] = {{15, 240}, {20, 320}, {21, 50}, {25, 60}, {55, 330}, {95, 1520}};
    for (const Case& c : cases) {
        prManager().promoterFollowers = c.f;
        const std::int32_t before = pd().OwnPromoter().Followers();
        Boxer::UpdatePromoterFollowersByPrmanager(2.0f, true);
        EXPECT_EQ(pd().OwnPromoter().Followers() - before, c.gained) << c.f;
    }
    const std::int32_t before = pd().OwnPromoter().Followers();
    // With false as the second argument, the promoter's followers must stay as they are.
    Boxer::UpdatePromoterFollowersByPrmanager(2.0f, false);
    EXPECT_EQ(pd().OwnPromoter().Followers(), before);
}

// Personality changes the size of a step: 0.03 becomes 0.05 for Clown and 0.01 for Trainer, while
// Hot_Headed takes 0.05 unchanged. The result is held between 0 and 1, as the last two cases show.
TEST_F(BoxerProgressionTest, PopularityByPersonalityAndClamps) {
    struct Case {
        BoxerPersonality personality;
        float start, percentage, expected;
    } cases[] = {
        {BoxerPersonality::Hot_Headed, 0.5f, 0.05f, 0.55f}, {BoxerPersonality::Clown, 0.5f, 0.03f, 0.55f},
        {BoxerPersonality::Humble, 0.5f, 0.05f, 0.57f},  // 0.025 rounds to 0.02
        {BoxerPersonality::Driven, 0.5f, 0.05f, 0.53f},     {BoxerPersonality::Trainer, 0.5f, 0.03f, 0.51f},
        {BoxerPersonality::Clown, 0.98f, 0.05f, 1.0f},      {BoxerPersonality::Laid_Back, 0.0f, -0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        Boxer b = Opponents().at(0);
        b.Personality = c.personality;
        b._popularity = c.start;
        b.AddPopularity(c.percentage);
        EXPECT_NEAR(b._popularity, c.expected, 1e-6) << static_cast<int>(c.personality);
    }
    Boxer b = Opponents().at(0);
    b._popularity = 0.05f;
    b.RemovePopularity(0.1f);
    EXPECT_EQ(b._popularity, 0.0f);

    // A pool boxer's increase starts from its full popularity: no equipment and low statistics.
    Boxer mine = Pool().at(0);
    mine.Equipments.clear();
    mine._popularity = 0.4f;
    // Must be read before AddPopularity, which stores the full value plus the step in _popularity;
    // read afterwards, it would already contain the step.
    const float full = mine.Popularity();
    mine.Personality = BoxerPersonality::Hot_Headed;
    mine.AddPopularity(0.01f);
    EXPECT_NEAR(mine._popularity, full + 0.01f, 1e-6);
}

// A knockout counts twice, as a win and a KO or as a loss and a lost KO, but as a single fight.
TEST_F(BoxerProgressionTest, RecordAndStreaksPerResult) {
    struct Case {
        R result;
        std::int32_t wins, kos, losts, loseKOs, winStreak, loseStreak;
    } cases[] = {
        {R::Win, 1, 0, 0, 0, 3, 0},
        {R::WinKO, 1, 1, 0, 0, 3, 0},
        {R::Lose, 0, 0, 1, 0, 0, 3},
        {R::LoseKO, 0, 0, 1, 1, 0, 3},
    };
    std::size_t k = 0;
    for (const Case& c : cases) {
        Boxer& b = Computer(k);
        const Boxer& o = Computer(k + 1);
        // UseFight changes live records, so each case takes a new pair of boxers.
        k += 2;
        b.Wins = b.KOs = b.Losts = b.LoseKOs = b.Fights = b.Draw = 0;
        // Starting both streaks at 2 shows the two effects at once: one grows to 3 and the other
        // falls back to 0.
        b.WinStreak = b.LoseStreak = 2;
        b.UseFight(c.result, RankHandler::GetRankFromBoxer(o), false, o);
        const int r = static_cast<int>(c.result);
        EXPECT_EQ(b.Wins, c.wins) << r;
        EXPECT_EQ(b.KOs, c.kos) << r;
        EXPECT_EQ(b.Losts, c.losts) << r;
        EXPECT_EQ(b.LoseKOs, c.loseKOs) << r;
        EXPECT_EQ(b.WinStreak, c.winStreak) << r;
        EXPECT_EQ(b.LoseStreak, c.loseStreak) << r;
        EXPECT_EQ(b.Fights, 1) << r;
        EXPECT_EQ(b.Draw, 0) << r;
        // Saved to the opponent file.
        const auto& stored = GameData::Instance()->OpponentBoxerData().OpponentBoxers;
        auto it = std::find(stored.begin(), stored.end(), b);
        ASSERT_NE(it, stored.end());
        EXPECT_EQ(it->Fights, 1);
    }
}

// The streak is updated before the bonus is decided, so the fight itself counts: four earlier wins
// make this the fifth and add 0.01 + 0.05, while three earlier wins add just 0.01.
TEST_F(BoxerProgressionTest, StreakBonusesOnPopularity) {
    struct Case {
        R result;
        std::int32_t winStreak, loseStreak;
        float expected;  // from 0.5, before any injury
    } cases[] = {
        {R::Win, 4, 0, 0.56f},  // +0.01, then the fifth win +0.05
        {R::Win, 3, 0, 0.51f},
        {R::Lose, 0, 2, 0.37f},  // -0.03, then the third loss -0.1
        {R::LoseKO, 0, 1, 0.45f},
    };
    std::size_t k = 0;
    for (const Case& c : cases) {
        Boxer& b = Computer(k);
        const Boxer& o = Computer(k + 1);
        k += 2;
        // Hot_Headed leaves the steps at their plain size, so the expected values need no
        // adjustment for personality.
        b.Personality = BoxerPersonality::Hot_Headed;
        b._popularity = 0.5f;
        b.WinStreak = c.winStreak;
        b.LoseStreak = c.loseStreak;
        // Ends any earlier injury, so that IsInjured after the fight tells only whether this
        // fight's roll injured the boxer.
        b.SetLastInjuryTime(DateTime::Now().AddHours(-1));
        b.UseFight(c.result, RankHandler::GetRankFromBoxer(o), false, o);
        const float injury = b.IsInjured() ? 0.05f : 0.0f;  // the roll may injure, which costs 0.05
        EXPECT_NEAR(b._popularity, c.expected - injury, 1e-5) << static_cast<int>(c.result);
    }
}

// A World opponent's rank counts 15 places better and a Domestic one's 15 places worse for a
// National boxer. With the engine's flag set there is no such shift, and the gap is held between
// -4 and 1: without that, rank 30 against rank 10 would be gap 20 and give 2 points, not 7.
TEST_F(BoxerProgressionTest, OpponentTierShiftsTheGapForPoolBoxers) {
    FightHandler engine(game().scheduler(), game().prefs(), 7,
                        FightHandler::Parts{game().gameHandler(), game().sound(), game().bank(),
                                            game().objectives(), game().fightCards()});
    struct Case {
        bool unranked;  // the engine's flag
        BoxingLevel oppTier;
        std::int32_t oppRank;
        float gained;  // Prospect win from rank 10 of National
    } cases[] = {
        {false, BoxingLevel::National, 5, 10},  // gap -5
        {false, BoxingLevel::World, 5, 20},     // 5 - 15: gap -20
        {false, BoxingLevel::Domestic, 5, 2},   // 5 + 15: gap 10
        {true, BoxingLevel::World, 5, 10},      // no shift; gap -5 held at -4
        {true, BoxingLevel::National, 30, 7},   // gap 20 held at 1
    };
    std::size_t k = 0;
    for (const Case& c : cases) {
        // UseFight takes no engine as an argument but its result depends on this flag, so the
        // engine must exist and be set before the call.
        engine.isUnranked = c.unranked;
        Boxer& b = SignAndGet(k++);
        b.Weight = WeightDivision::Heavy;
        b.LevelOfBoxer = BoxingLevel::National;
        b.cardLevel = CardLevel::Prospect;
        // Comes after the weight and level are set, because it looks for rank 10 in the table they
        // choose.
        PlaceAt(b, 10);
        const Boxer& opp = *RankHandler::GetBoxerFromRank(WeightDivision::Heavy, c.oppRank, c.oppTier);
        const float before = Total(b);
        b.UseFight(R::Win, c.oppRank, false, opp);  // not the player's side: no training
        EXPECT_FLOAT_EQ(Total(b) - before, c.gained) << c.unranked << " " << static_cast<int>(c.oppTier);
    }
}

// Points are 100 divided by the rank the boxer should now hold, in whole numbers. A win over a
// better boxer takes that boxer's rank, a win over a worse one confirms its own, and these losses
// cost one place: from 5th to 100 / 6 = 16. Each case has its own division, so points changed by
// one can't move the ranks of another.
TEST_F(BoxerProgressionTest, RankingPointsWonAndLost) {
    struct Case {
        WeightDivision division;
        R result;
        std::int32_t myRank, oppRank;
        std::int32_t points;
    } cases[] = {
        {WeightDivision::Heavy, R::Win, 4, 2, 50},       // beat a better boxer: 100 / 2
        {WeightDivision::Middle, R::WinKO, 4, 8, 25},    // beat a worse boxer: back to 100 / 4
        {WeightDivision::Welter, R::Lose, 5, 3, 16},     // 100 / 6
        {WeightDivision::Cruiser, R::LoseKO, 2, 1, 33},  // 100 / 3
    };
    for (const Case& c : cases) {
        Boxer& me = *RankHandler::GetBoxerFromRank(c.division, c.myRank, BoxingLevel::World);
        const Boxer& opp = *RankHandler::GetBoxerFromRank(c.division, c.oppRank, BoxingLevel::World);
        me.UseFight(c.result, c.oppRank, false, opp);
        EXPECT_EQ(Points(me.ID), c.points) << static_cast<int>(c.division);
    }
}

TEST_F(BoxerProgressionTest, PlayersBoxerRankingPoints) {
    // Looked up first, because the placings and fights below change the points from which ranks
    // are worked out.
    const Boxer& top = *RankHandler::GetBoxerFromRank(WeightDivision::Heavy, 1, BoxingLevel::National);
    const Boxer& tenth = *RankHandler::GetBoxerFromRank(WeightDivision::Heavy, 10, BoxingLevel::National);
    const Boxer& otherTier = *RankHandler::GetBoxerFromRank(WeightDivision::Heavy, 3, BoxingLevel::World);

    // Ranked 5th, beaten by a boxer of another tier: one point left.
    Boxer& a = SignAndGet(0);
    a.Weight = WeightDivision::Heavy;
    a.LevelOfBoxer = BoxingLevel::National;
    PlaceAt(a, 5);
    // The other tier makes the difference: in the test above, a computer boxer ranked 5th that
    // loses within its tier is left with 16.
    a.UseFight(R::Lose, 3, true, otherTier);
    EXPECT_EQ(Points(a.ID), 1);

    // Unranked: 100 / (n + 1) plus 100 / the opponent's rank, never above 100.
    const std::int32_t n = RankHandler::AmountOfRanksInDivision(WeightDivision::Heavy, BoxingLevel::National);
    Boxer& b = SignAndGet(1);
    b.Weight = WeightDivision::Heavy;
    b.LevelOfBoxer = BoxingLevel::National;
    // Signing has already entered the boxer with 0 points; a missing entry would read as -1. With
    // 0 points it ranks one place behind the last, at n + 1.
    ASSERT_EQ(Points(b.ID), 0);
    ASSERT_EQ(RankHandler::GetRankFromBoxer(b), n + 1);
    b.UseFight(R::Win, 10, true, tenth);
    // The two shares are divided separately, each dropping its fraction: if n were 10, that would
    // be 9 + 10 = 19.
    EXPECT_EQ(Points(b.ID), 100 / (n + 1) + 10);

    Boxer& c = SignAndGet(2);
    c.Weight = WeightDivision::Heavy;
    c.LevelOfBoxer = BoxingLevel::National;
    // Beating the first-ranked boxer is worth 100 / 1 = 100 alone, so whatever the boxer's own
    // rank adds is cut off by the limit.
    c.UseFight(R::WinKO, 1, true, top);
    EXPECT_EQ(Points(c.ID), 100);
}

}  // namespace
}  // namespace ringcraft::testing
