// The ranking rules: points won and lost, champions, unranked boxers and a fresh start after deletion.
#include "rankings/RankFixture.h"

namespace ringcraft::testing {
namespace {

using RankRules = RankFixture;

TEST_F(RankRules, PointsAreCappedAt100AndFlooredAt1) {
    struct Case {
        int start;
        bool add;
        int amount;
        int expected;
    };
    const Case cases[] = {
        {95, true, 20, 100}, {40, true, 5, 45},           {3, false, 10, 1},         {3, false, 3, 1},
        {50, false, 8, 42},  {99, true, 2147483647, 100}, {2, false, 2147483647, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << (c.add ? " + " : " - ") << c.amount);
        UseRoster({{WeightDivision::Cruiser, BoxingLevel::Domestic, c.start},
                   {WeightDivision::Cruiser, BoxingLevel::Domestic, 50}});
        if (c.add)
            RankHandler::AddPoints(BoxerAt(0), c.amount);
        else
            RankHandler::TakePoints(BoxerAt(0), c.amount);
        EXPECT_EQ(Points(0), c.expected);
        EXPECT_EQ(Points(1), 50);
        // Saved at once, and the boxer stays ranked.
        EXPECT_EQ(ReadRankFile()["boxerPoints"][0], c.expected);
        EXPECT_LE(RankHandler::GetRankFromBoxer(BoxerAt(0)), 2);
    }
}

TEST_F(RankRules, PointsForABoxerWithoutAnEntryChangeNothingButSave) {
    UseRoster({{WeightDivision::Light, BoxingLevel::World, 10}});
    RankHandler::Data();
    game().files().RemoveAll(SerializationHandler::rankDataLocation());
    RankHandler::AddPoints(555, 10);
    EXPECT_EQ(RankHandler::Data().boxerIds, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(ReadRankFile()["boxerPoints"], Json::parse("[10]"));
}

TEST_F(RankRules, UnrankedBoxersAreReportedAtTableSizePlusOne) {
    UseRoster({{WeightDivision::Welter, BoxingLevel::World, 30},
               {WeightDivision::Welter, BoxingLevel::World, 20},
               {WeightDivision::Welter, BoxingLevel::World, 60, false, true},
               {WeightDivision::Welter, BoxingLevel::World, 0},
               {WeightDivision::Middle, BoxingLevel::World, 0}});
    EXPECT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(1)), 2);
    EXPECT_EQ(RankHandler::GetRankFromBoxer(2), 3);  // retired
    EXPECT_EQ(RankHandler::GetRankFromBoxer(3), 3);  // no points
    // In an empty table the only rank reported is 1, meaning unranked.
    EXPECT_EQ(RankHandler::AmountOfRanksInDivision(WeightDivision::Middle, BoxingLevel::World), 0);
    EXPECT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(4)), 1);
    // Nobody holds rank 0 or a rank beyond the table; an unknown ID has no rank.
    for (int rank : {0, 3, 99}) {
        EXPECT_EQ(RankHandler::GetBoxerIDFromRank(WeightDivision::Welter, rank, BoxingLevel::World), 0)
            << rank;
        EXPECT_EQ(RankHandler::GetBoxerFromRank(WeightDivision::Welter, rank, BoxingLevel::World), nullptr)
            << rank;
    }
    EXPECT_EQ(RankHandler::GetRankFromBoxer(12345), 0);
    // A division from a damaged record has an empty table of its own, not another division's.
    Boxer odd = BoxerAt(1);
    odd.Weight = static_cast<WeightDivision>(6);
    EXPECT_EQ(RankHandler::GetRankFromBoxer(odd), 1);
    EXPECT_EQ(RankHandler::GetChampId(odd.Weight, BoxingLevel::World), 100);
}

TEST_F(RankRules, GetBoxerFromRankFindsBoxerZero) {
    UseRoster({{WeightDivision::Heavy, BoxingLevel::World, 30}});
    Boxer* b = RankHandler::GetBoxerFromRank(WeightDivision::Heavy, 1, BoxingLevel::World);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ID, 0);
}

TEST_F(RankRules, TheFirstChampionReadRecordsRankOneAndSaves) {
    UseRoster({{WeightDivision::Light, BoxingLevel::Domestic, 20},
               {WeightDivision::Light, BoxingLevel::Domestic, 70},
               {WeightDivision::Light, BoxingLevel::Domestic, 70}});
    ASSERT_EQ(RankHandler::Data()._lightDomesticChampId, 100);
    EXPECT_EQ(RankHandler::GetChampId(WeightDivision::Light, BoxingLevel::Domestic), 1);
    EXPECT_EQ(ReadRankFile()["_lightDomesticChampId"], 1);
    // Once recorded it stays, even when someone else leads the table.
    RankHandler::AddPoints(2, 5);
    EXPECT_EQ(RankHandler::GetChampId(WeightDivision::Light, BoxingLevel::Domestic), 1);
}

TEST_F(RankRules, ANewChampionGets100AndTheFormerOneTheNumberTwosPoints) {
    // Welter National: A (id 0) is champion, id 1 is number two with 40, B (id 2) takes the title.
    std::vector<RosterEntry> roster = {{WeightDivision::Welter, BoxingLevel::National, 90},
                                       {WeightDivision::Welter, BoxingLevel::National, 40},
                                       {WeightDivision::Welter, BoxingLevel::National, 25},
                                       {WeightDivision::Welter, BoxingLevel::National, 15}};
    // Every other table gets a boxer so that its champion can be compared before and after.
    std::vector<std::pair<WeightDivision, BoxingLevel>> others;
    for (int d = 0; d < 5; ++d)
        for (int t = 0; t < 4; ++t) {
            auto dt = std::make_pair(WeightDivision(d), BoxingLevel(t));
            if (dt == std::make_pair(WeightDivision::Welter, BoxingLevel::National)) continue;
            others.push_back(dt);
            roster.push_back({dt.first, dt.second, 50});
        }
    UseRoster(roster);
    std::vector<std::int32_t> before;
    for (auto [d, t] : others) before.push_back(RankHandler::GetChampId(d, t));
    ASSERT_EQ(RankHandler::GetChampId(WeightDivision::Welter, BoxingLevel::National), 0);

    RankHandler::SetAsChamp(BoxerAt(2));
    EXPECT_EQ(Points(2), 100);
    EXPECT_EQ(Points(0), 40);
    EXPECT_EQ(Points(1), 40);
    EXPECT_EQ(RankHandler::GetChampId(WeightDivision::Welter, BoxingLevel::National), 2);
    EXPECT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(2)), 1);
    EXPECT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(0)), 2);  // ties with id 1, earlier in the list
    EXPECT_EQ(ReadRankFile()["_welterNationalChampId"], 2);
    std::vector<std::int32_t> after;
    for (auto [d, t] : others) after.push_back(RankHandler::GetChampId(d, t));
    EXPECT_EQ(after, before);
}

TEST_F(RankRules, ChampionsOfShortTablesAreHarmless) {
    UseRoster({{WeightDivision::Cruiser, BoxingLevel::World, 30},
               {WeightDivision::Cruiser, BoxingLevel::World, 0, true}});
    // An empty table records nobody.
    EXPECT_EQ(RankHandler::GetChampId(WeightDivision::Middle, BoxingLevel::Continental), 100);
    EXPECT_EQ(RankHandler::Data()._middleContinentalChampId, 100);
    // No number two: the former champion keeps its points.
    ASSERT_EQ(RankHandler::GetChampId(WeightDivision::Cruiser, BoxingLevel::World), 0);
    RankHandler::SetAsChamp(BoxerAt(1));
    EXPECT_EQ(Points(1), 100);
    EXPECT_EQ(Points(0), 30);
    EXPECT_EQ(RankHandler::GetChampId(WeightDivision::Cruiser, BoxingLevel::World), 1);
    // No champion recorded at all: only the new one changes.
    BoxerAt(0).Weight = WeightDivision::Heavy;
    RankHandler::SetAsChamp(BoxerAt(0));
    EXPECT_EQ(Points(0), 100);
    EXPECT_EQ(Points(1), 100);
    EXPECT_EQ(RankHandler::Data()._heavyWorldChampId, 0);
}

TEST_F(RankRules, AfterDeletionTheNextQueryStartsFromAuthoredPoints) {
    UseRoster({{WeightDivision::Middle, BoxingLevel::National, 10},
               {WeightDivision::Middle, BoxingLevel::National, 20}});
    RankHandler::AddPoints(0, 50);
    ASSERT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(0)), 1);

    // With the folder gone already, deleting again keeps the loaded record.
    game().files().RemoveAll(SerializationHandler::rankDataLocation());
    SerializationHandler::DeleteRankData();
    EXPECT_EQ(Points(0), 60);

    RankHandler::Save();
    SerializationHandler::DeleteRankData();
    EXPECT_EQ(Points(0), 10);
    EXPECT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(0)), 2);
    EXPECT_TRUE(game().files().FileExists(RankFile()));
}

}  // namespace
}  // namespace ringcraft::testing
