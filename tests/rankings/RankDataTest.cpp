// The ranking store: table capacities and order, cache lifetime, the save file and damaged files.
#include <algorithm>

#include "rankings/RankFixture.h"

namespace ringcraft::testing {
namespace {

using RankTables = RankFixture;

// Together with kTiers this spans 5 x 4 = 20 tables. The order only decides which IDs the boxers
// of a table get.
constexpr WeightDivision kDivisions[] = {WeightDivision::Cruiser, WeightDivision::Light,
                                         WeightDivision::Welter, WeightDivision::Middle,
                                         WeightDivision::Heavy};
constexpr BoxingLevel kTiers[] = {BoxingLevel::World, BoxingLevel::Continental, BoxingLevel::National,
                                  BoxingLevel::Domestic};

// Fills all the tables from one roster, so a boxer counted in the wrong table would shift the
// ranks there. The IDs kept in each Group are enough to work out the expected rank of every boxer
// in it.
TEST_F(RankTables, EveryTableHasItsCapacityTieBreakAndExclusions) {
    // Per table: cap + 4 boxers on 10 points, then a late boxer on 50, a retired one on 90, one on 0 and a
    // buyable one whose authored 80 points do not count.
    struct Group {
        WeightDivision d;
        BoxingLevel t;
        int first = 0;  // first of the equal-points boxers
        int count = 0;
        int late = 0, retired = 0, zero = 0, buyable = 0;
    };
    std::vector<RosterEntry> roster;
    std::vector<Group> groups;
    for (WeightDivision d : kDivisions)
        for (BoxingLevel t : kTiers) {
            Group g{d, t};
            // UseRoster makes the position in the roster the boxer's ID, so the size before a push
            // is the ID of the next boxer.
            g.first = static_cast<int>(roster.size());
            // Four more than fit. The late boxer takes rank 1, which leaves cap - 1 places: with a
            // capacity of 56, 55 of the 60 equal boxers are ranked and 5 are not.
            g.count = RankData::Capacity(d) + 4;
            for (int i = 0; i < g.count; ++i) roster.push_back({d, t, 10});
            g.late = static_cast<int>(roster.size());
            roster.push_back({d, t, 50});
            // The offsets from late must follow the order of the pushes. With 90 points this boxer
            // would lead the table if retirement did not exclude him.
            g.retired = g.late + 1;
            roster.push_back({d, t, 90, false, true});
            g.zero = g.late + 2;
            roster.push_back({d, t, 0});
            g.buyable = g.late + 3;
            roster.push_back({d, t, 80, true});
            groups.push_back(g);
        }
    UseRoster(roster);

    for (const Group& g : groups) {
        SCOPED_TRACE(std::string(ToString(g.d)) + " " + ToString(g.t));
        // The sizes are written out here instead of being taken from Capacity, which already
        // shaped the roster; otherwise a changed capacity would go unnoticed.
        const int cap = g.d == WeightDivision::Light ? 56 : 86;
        ASSERT_EQ(RankHandler::AmountOfRanksInDivision(g.d, g.t), cap);
        EXPECT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(g.late)), 1);
        EXPECT_EQ(RankHandler::GetBoxerIDFromRank(g.d, 1, g.t), g.late);
        // Equal points keep the roster order, earlier first; the last five fall outside the table.
        for (int i = 0; i < g.count; ++i) {
            // For a capacity of 56, i = 0 gets rank 2, i = 54 gets rank 56, and i = 55 to 59 all
            // get 57, the value for unranked boxers.
            const int expected = i < cap - 1 ? i + 2 : cap + 1;
            ASSERT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(g.first + i)), expected)
                << "boxer " << g.first + i;
        }
        for (int id : {g.retired, g.zero, g.buyable})
            EXPECT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(id)), cap + 1);
        // 0 means that nobody holds the rank. It is also a valid ID, but boxer 0 is the first of
        // the equal boxers in the first table and so is ranked 2 there, not past its end.
        EXPECT_EQ(RankHandler::GetBoxerIDFromRank(g.d, cap + 1, g.t), 0);
        const auto inverse = RankHandler::Data().InverseRankingTable(g.d, g.t);
        ASSERT_EQ(inverse.size(), static_cast<std::size_t>(cap));
        // The inverse table leads from rank to ID. Rank 1 is the late boxer and rank 2 is i = 0,
        // so the last rank, cap, belongs to i = cap - 2.
        EXPECT_EQ(inverse.at(cap), g.first + cap - 2);
    }
    // The named properties reach the same tables.
    RankData& data = RankHandler::Data();
    EXPECT_EQ(data.LightWeightContinetalRankingBoxerId().size(), 56u);
    EXPECT_EQ(data.WelterWeightDomesticRankingBoxerRank().size(), 86u);
    // Comparing addresses shows that the property hands out the cached table itself and not a
    // copy.
    EXPECT_EQ(&data.HeavyWeightWorldRankingBoxerId(), &data._heavyWeightWorldRankingBoxerId);
}

TEST_F(RankTables, ATierChangeShowsOnlyAfterTheNextPointsWrite) {
    UseRoster({{WeightDivision::Heavy, BoxingLevel::National, 30},
               {WeightDivision::Heavy, BoxingLevel::National, 20},
               {WeightDivision::Heavy, BoxingLevel::Domestic, 40}});
    // These two reads build both tables before the tier changes. Without them the tables would
    // first be built afterwards and there would be no old state to observe.
    ASSERT_EQ(RankHandler::AmountOfRanksInDivision(WeightDivision::Heavy, BoxingLevel::National), 2);
    ASSERT_EQ(RankHandler::AmountOfRanksInDivision(WeightDivision::Heavy, BoxingLevel::Domestic), 1);

    // Written straight into the boxer record, past RankHandler, so nothing tells the caches about
    // it.
    BoxerAt(0).LevelOfBoxer = BoxingLevel::Domestic;
    // The 0 is boxer 0 himself, still leading the old National table with 30 points.
    EXPECT_EQ(RankHandler::GetBoxerIDFromRank(WeightDivision::Heavy, 1, BoxingLevel::National), 0);
    EXPECT_EQ(RankHandler::AmountOfRanksInDivision(WeightDivision::Heavy, BoxingLevel::Domestic), 1);

    RankHandler::AddPoints(2, 1);  // any write of the points drops every cache
    EXPECT_EQ(RankHandler::AmountOfRanksInDivision(WeightDivision::Heavy, BoxingLevel::National), 1);
    EXPECT_EQ(RankHandler::GetBoxerIDFromRank(WeightDivision::Heavy, 1, BoxingLevel::National), 1);
    // Boxer 2 now has 41 points and stays ahead of boxer 0, who arrives in this table with 30 and
    // is the 0 expected at rank 2.
    EXPECT_EQ(RankHandler::GetBoxerIDFromRank(WeightDivision::Heavy, 1, BoxingLevel::Domestic), 2);
    EXPECT_EQ(RankHandler::GetBoxerIDFromRank(WeightDivision::Heavy, 2, BoxingLevel::Domestic), 0);
}

TEST_F(RankTables, ANewRecordIsWrittenWithBuyableBoxersLastAndNoChampions) {
    UseRoster({{WeightDivision::Light, BoxingLevel::World, 7, true},
               {WeightDivision::Light, BoxingLevel::World, 5},
               {WeightDivision::Heavy, BoxingLevel::World, 9}});
    RankHandler::Data();  // first use creates and writes the file
    const Json j = ReadRankFile();
    std::vector<std::string> keys;
    // The keys are collected in iteration order and compared with a list that is not alphabetical,
    // so this relies on Json keeping the order of the file.
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    const std::vector<std::string> expected = {"boxerIds",
                                               "boxerPoints",
                                               "_heavyWorldChampId",
                                               "_heavyContinentalChampId",
                                               "_heavyNationalChampId",
                                               "_heavyDomesticChampId",
                                               "_middleWorldChampId",
                                               "_middleContinentalChampId",
                                               "_middleNationalChampId",
                                               "_middleDomesticChampId",
                                               "_lightWorldChampId",
                                               "_lightContinentalChampId",
                                               "_lightNationalChampId",
                                               "_lightDomesticChampId",
                                               "_welterWorldChampId",
                                               "_welterContinentalChampId",
                                               "_welterNationalChampId",
                                               "_welterDomesticChampId",
                                               "_cruiserWorldChampId",
                                               "_cruiserContinentalChampId",
                                               "_cruiserNationalChampId",
                                               "_cruiserDomesticChampId"};
    EXPECT_EQ(keys, expected);
    // Boxer 0 is the buyable one: he moves behind 1 and 2, and his authored 7 points are saved as
    // 0.
    EXPECT_EQ(j["boxerIds"], Json::parse("[1,2,0]"));
    EXPECT_EQ(j["boxerPoints"], Json::parse("[5,9,0]"));
    // Starts at 2 to skip the two arrays; what remains are the champion fields, where 100 stands
    // for no champion.
    for (std::size_t i = 2; i < keys.size(); ++i) EXPECT_EQ(j[keys[i]], 100) << keys[i];
}

// All points are equal, so the ranks show nothing but the order of the list: 2, 1, 0 from the file
// and the append, not the order of the IDs.
TEST_F(RankTables, AReadAddsANewlyAuthoredBoxerBehindTheOthers) {
    UseRoster({{WeightDivision::Middle, BoxingLevel::Domestic, 12},
               {WeightDivision::Middle, BoxingLevel::Domestic, 12},
               {WeightDivision::Middle, BoxingLevel::Domestic, 12}});
    // A save made before boxer 0 was authored.
    SerializationHandler::WriteJson(RankFile(), Json::parse(R"({"boxerIds":[2,1],"boxerPoints":[12,12]})"));
    // Drops the record in memory, so that the next Data() reads the file just written.
    RankHandler::ResetLocalRankData();
    EXPECT_EQ(RankHandler::Data().boxerIds, (std::vector<std::int32_t>{2, 1, 0}));
    // The file has no points for boxer 0; he gets his authored 12.
    EXPECT_EQ(RankHandler::Data().boxerPoints, (std::vector<std::int32_t>{12, 12, 12}));
    EXPECT_EQ(RankHandler::GetBoxerIDFromRank(WeightDivision::Middle, 1, BoxingLevel::Domestic), 2);
    EXPECT_EQ(RankHandler::GetBoxerIDFromRank(WeightDivision::Middle, 2, BoxingLevel::Domestic), 1);
    EXPECT_EQ(RankHandler::GetRankFromBoxer(BoxerAt(0)), 3);
}

// IDs and points are two parallel lists, so a skipped ID must take its points along. Dropping 77
// without its 60 would move every later boxer onto his neighbour's points.
TEST_F(RankTables, ADamagedFileIsReadBySkippingTheBadEntries) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::int32_t> ids;
        // Boxers without points in the file get their authored ones. For ids [2] and points
        // [7,8,9], boxer 2 takes 7, the 8 and 9 are dropped, and 0, 1 and 3 follow with 10, 20 and
        // 40.
        std::vector<std::int32_t> points;
        // 100 when the file names no champion or one that does not exist, such as 900.
        std::int32_t heavyNationalChamp;
    };
    // Boxers 0..2 exist; 3 is appended by the read whenever the file lacks it.
    const Case cases[] = {
        {"unknown id",
         R"({"boxerIds":[0,77,1,2,3],"boxerPoints":[5,60,6,7,8]})",
         {0, 1, 2, 3},
         {5, 6, 7, 8},
         100},
        {"duplicate id keeps the first",
         R"({"boxerIds":[1,0,1,2,3],"boxerPoints":[9,5,40,7,8]})",
         {1, 0, 2, 3},
         {9, 5, 7, 8},
         100},
        {"more ids than points",
         R"({"boxerIds":[0,1,2,3],"boxerPoints":[5,6]})",
         {0, 1, 2, 3},
         {5, 6, 30, 40},
         100},
        {"more points than ids",
         R"({"boxerIds":[2],"boxerPoints":[7,8,9]})",
         {2, 0, 1, 3},
         {7, 10, 20, 40},
         100},
        {"champion no boxer holds",
         R"({"boxerIds":[0,1,2,3],"boxerPoints":[5,6,7,8],"_heavyNationalChampId":900})",
         {0, 1, 2, 3},
         {5, 6, 7, 8},
         100},
        {"champion kept when it resolves",
         R"({"boxerIds":[0,1,2,3],"boxerPoints":[5,6,7,8],"_heavyNationalChampId":1})",
         {0, 1, 2, 3},
         {5, 6, 7, 8},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the write, because UseRoster deletes the rank file. The reset after
        // the write then makes Data() read the damaged text.
        UseRoster({{WeightDivision::Heavy, BoxingLevel::National, 10},
                   {WeightDivision::Heavy, BoxingLevel::National, 20},
                   {WeightDivision::Heavy, BoxingLevel::National, 30},
                   {WeightDivision::Heavy, BoxingLevel::National, 40}});
        SerializationHandler::WriteJson(RankFile(), Json::parse(c.file));
        RankHandler::ResetLocalRankData();
        RankData& d = RankHandler::Data();
        EXPECT_EQ(d.boxerIds, c.ids);
        EXPECT_EQ(d.boxerPoints, c.points);
        EXPECT_EQ(d._heavyNationalChampId, c.heavyNationalChamp);
        // The repaired record ranks every boxer exactly once.
        EXPECT_EQ(RankHandler::AmountOfRanksInDivision(WeightDivision::Heavy, BoxingLevel::National), 4);
    }
}

// Runs on the authored roster, without UseRoster, so the expected values are taken from the game
// before the restart instead of being written out.
TEST_F(RankTables, PointsAndChampionsSurviveARestart) {
    // The real content: move a boxer's points and crown the number two of its table.
    Boxer* top = RankHandler::GetBoxerFromRank(WeightDivision::Welter, 1, BoxingLevel::National);
    Boxer* second = RankHandler::GetBoxerFromRank(WeightDivision::Welter, 2, BoxingLevel::National);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(second, nullptr);
    const int topId = top->ID, secondId = second->ID;
    // Also records the champion, since the first read of an empty title stores rank one.
    // SetAsChamp therefore finds a former champion to replace.
    ASSERT_EQ(RankHandler::GetChampId(WeightDivision::Welter, BoxingLevel::National), topId);
    RankHandler::SetAsChamp(*second);
    // Looked up only now, because crowning the number two changes points and with them the order
    // of the table.
    Boxer* third = RankHandler::GetBoxerFromRank(WeightDivision::Welter, 3, BoxingLevel::National);
    ASSERT_NE(third, nullptr);
    const int thirdId = third->ID;
    RankHandler::TakePoints(thirdId, 2);
    // Copies, not references: the restarted game has to be compared with the state from before it.
    const std::vector<std::int32_t> ids = RankHandler::Data().boxerIds;
    const std::vector<std::int32_t> points = RankHandler::Data().boxerPoints;

    Restart();
    RankData& d = RankHandler::Data();
    EXPECT_EQ(d.boxerIds, ids);
    EXPECT_EQ(d.boxerPoints, points);
    EXPECT_EQ(d.WelterChampNational(), secondId);
    EXPECT_EQ(RankHandler::GetBoxerIDFromRank(WeightDivision::Welter, 1, BoxingLevel::National), secondId);
    // With equal IDs the two checks above would pass even if the title had never moved.
    EXPECT_NE(topId, secondId);
}

}  // namespace
}  // namespace ringcraft::testing
