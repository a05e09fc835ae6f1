// The content numbers the game's pace rests on: ranking points that let a winner climb, and tiers that cost
// and pay more the higher they are.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

Json Load(const char* name) {
    std::ifstream in(std::string(RINGCRAFT_CONTENT_DIR) + "/" + name);
    return Json::parse(in);
}

// The computer boxers of each table (division, tier), in authored order (best first).
std::map<std::pair<int, int>, std::vector<Json>> Tables(const Json& roster) {
    std::map<std::pair<int, int>, std::vector<Json>> tables;
    for (const Json& e : roster["Boxers"]) {
        const Json& b = e["Boxer"];
        if (b["Buyable"].get<bool>() || b["IsRetired"].get<bool>()) continue;
        tables[{b["Weight"].get<int>(), b["LevelOfBoxer"].get<int>()}].push_back(b);
    }
    return tables;
}

TEST(ContentBalance, AWinOverABetterRankedBoxerLiftsTheWinnerAboveIt) {
    // A win over the boxer ranked o leaves the winner 100 / o points. Equal points rank the older entry
    // first, and the player's boxers come last: at 100 / o or more the boxer beaten would stay ahead, and
    // in a run of equal points low in a table nobody could climb at all.
    for (const auto& [table, boxers] : Tables(Load("roster.json"))) {
        SCOPED_TRACE("division " + std::to_string(table.first) + " tier " + std::to_string(table.second));
        ASSERT_GE(boxers.size(), 2u);
        EXPECT_EQ(boxers[0]["RankPoints"].get<int>(), 100) << "the best of a table starts at the top";
        for (std::size_t i = 1; i < boxers.size(); ++i) {
            const int rank = static_cast<int>(i) + 1;
            const int points = boxers[i]["RankPoints"].get<int>();
            EXPECT_LT(points, 100 / rank) << "rank " << rank;
            EXPECT_GE(points, 1) << "rank " << rank << " would be unranked";
            EXPECT_LE(points, boxers[i - 1]["RankPoints"].get<int>()) << "rank " << rank;
        }
    }
}

TEST(ContentBalance, HigherTiersPayMoreAndDrawMoreFollowers) {
    // Tier values run World 0 .. Domestic 3. Compare the averages of neighbouring tiers in every division.
    std::map<std::pair<int, int>, std::pair<double, double>> averages;  // pay, followers
    for (const auto& [table, boxers] : Tables(Load("roster.json"))) {
        double pay = 0, followers = 0;
        for (const Json& b : boxers) {
            pay += b["StartingPay"].get<double>();
            followers += b["followers"].get<double>();
        }
        averages[table] = {pay / boxers.size(), followers / boxers.size()};
    }
    for (int division = 0; division < 5; ++division)
        for (int tier = 0; tier < 3; ++tier) {
            SCOPED_TRACE("division " + std::to_string(division) + " tier " + std::to_string(tier));
            const auto upper = averages.at({division, tier});
            const auto lower = averages.at({division, tier + 1});
            EXPECT_GT(upper.first, lower.first);
            EXPECT_GT(upper.second, lower.second);
        }
}

}  // namespace
