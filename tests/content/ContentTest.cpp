// Sanity of the committed content files, read as plain JSON: lists, identifiers, tables, pools, the economy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPlayer = 6;  // PromoterPersonality of the player's pool
// The division with the smaller ranking table: 56 places where the others have 86.
constexpr int kLight = 1;

// A file that cannot be opened reads as empty input, on which parse throws, so no test goes on
// with an empty document.
Json Load(const char* name) {
    std::ifstream in(std::string(RINGCRAFT_CONTENT_DIR) + "/" + name);
    return Json::parse(in);
}

// Both files are parsed once for the whole suite and shared by its tests. The accessors hand out
// const references, so no test can change what a later one reads.
class Content : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        roster_ = new Json(Load("roster.json"));
        scene_ = new Json(Load("scene.json"));
    }
    static void TearDownTestSuite() {
        delete roster_;
        delete scene_;
    }
    static const Json& Roster() { return *roster_; }
    static const Json& Scene() { return *scene_; }
    // Uses the identifier as a position in the list, which holds because
    // EveryListIsPresentAndIdentifiersArePositions demands that the two agree.
    static const Json& Boxer(int id) { return Roster()["Boxers"][id]["Boxer"]; }

    static Json* roster_;
    static Json* scene_;
};
Json* Content::roster_ = nullptr;
Json* Content::scene_ = nullptr;

TEST_F(Content, EveryListIsPresentAndIdentifiersArePositions) {
    // Each list is paired with the key that wraps its records. The capitals differ from list to
    // list ("Physio" but "physio") and must match the file exactly.
    const std::vector<std::pair<const char*, const char*>> lists = {
        {"Boxers", "Boxer"},         {"Promoters", "Promoter"},   {"Coaches", "Coach"},
        {"PrManager", "PRManager"},  {"Physio", "physio"},        {"MatchMaker", "matchMaker"},
        {"Equipments", "Equipment"}, {"Objectives", "Objective"}, {"Sponsors", "Sponsor"}};
    for (auto [list, key] : lists) {
        // Checked before the lookups below, since operator[] on a const Json requires the key to
        // exist.
        ASSERT_TRUE(Roster().contains(list) && Roster()[list].is_array()) << list;
        ASSERT_FALSE(Roster()[list].empty()) << list;
        for (std::size_t i = 0; i < Roster()[list].size(); ++i) {
            const Json& inner = Roster()[list][i][key];
            ASSERT_TRUE(inner.is_object()) << list << "[" << i << "]";
            // Identifiers run from 0 without gaps or repeats: the record at position 100 must
            // carry ID 100. Other tests index the lists by identifier and rely on this.
            EXPECT_EQ(inner["ID"].get<int>(), static_cast<int>(i)) << list;
        }
    }
    ASSERT_TRUE(Roster()["StartingCash"].is_number_integer());
    EXPECT_GT(Roster()["StartingCash"].get<int>(), 0);
}

TEST_F(Content, NoNameWritesALetterThreeTimesRunning) {
    // Surnames are joined from syllables, and a join can meet on a doubled letter ("Bell" + "lette").
    auto tripled = [](const std::string& s) {
        // Starts at the third character and looks back two, so shorter names pass at once. In
        // "Belllette" it stops at index 4, the third l.
        for (std::size_t i = 2; i < s.size(); ++i) {
            // The cast matters for bytes above 127: where char is signed they would be negative,
            // which std::tolower does not accept.
            const auto lower = [](char c) {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            };
            // Only letters count, so a tag with "111" in it passes. Case is ignored, so "Lll" does
            // not.
            if (std::isalpha(static_cast<unsigned char>(s[i])) && lower(s[i]) == lower(s[i - 1]) &&
                lower(s[i]) == lower(s[i - 2]))
                return true;
        }
        return false;
    };
    int names = 0;
    // Walks whatever lists the roster has instead of naming them, so a new list is covered too.
    // Plain values such as StartingCash are skipped.
    for (const auto& [list, records] : Roster().items()) {
        if (!records.is_array()) continue;
        for (const Json& wrapper : records)
            for (const auto& [kind, record] : wrapper.items()) {
                // A wrapper can hold plain values beside its record, such as PromoterToOwn next to
                // a boxer; those carry no names.
                if (!record.is_object()) continue;
                for (const char* field : {"FirstName", "LastName", "NickName", "socialTag", "Name"}) {
                    if (!record.contains(field) || !record[field].is_string()) continue;
                    ++names;
                    EXPECT_FALSE(tripled(record[field].get<std::string>()))
                        << list << " " << record["ID"] << " " << field << ": " << record[field];
                }
            }
    }
    // Without this count, renamed fields would leave nothing to check and the test would still
    // pass.
    EXPECT_GT(names, 1000) << "the walk found the roster's names";
}

TEST_F(Content, ComputerTablesAreWellFilledWithinCapacity) {
    std::map<std::pair<int, int>, int> tables;
    for (const Json& e : Roster()["Boxers"]) {
        const Json& b = e["Boxer"];
        int points = b["RankPoints"].get<int>();
        // Stands before the skip below, so boxers for sale and retired ones must have 1 to 100
        // points too.
        EXPECT_TRUE(points >= 1 && points <= 100) << b["ID"];
        if (b["Buyable"].get<bool>() || b["IsRetired"].get<bool>()) continue;
        ++tables[{b["Weight"].get<int>(), b["LevelOfBoxer"].get<int>()}];
    }
    for (int division = 0; division < 5; ++division)
        for (int tier = 0; tier < 4; ++tier) {
            // A table that no boxer belongs to reads as 0 here and fails the minimum of 30, where
            // at() would throw.
            int n = tables[{division, tier}];
            int capacity = division == kLight ? 56 : 86;
            EXPECT_GE(n, 30) << "division " << division << " tier " << tier;
            EXPECT_LE(n, capacity) << "division " << division << " tier " << tier;
        }
}

TEST_F(Content, SentinelIdentifiersNameNoActiveFighter) {
    // The rankings read boxer 0 as "nobody at this rank" and 100 as "no champion recorded".
    for (int id : {0, 100}) {
        // Retired keeps the record out of the computer tables, and not buyable keeps it out of the
        // boxer packs, whose pools accept buyable boxers only. Both flags are needed.
        EXPECT_TRUE(Boxer(id)["IsRetired"].get<bool>()) << id;
        EXPECT_FALSE(Boxer(id)["Buyable"].get<bool>()) << id;
    }
}

TEST_F(Content, OwnersAreKnownAndThePlayersPoolIsLarge) {
    std::set<int> personalities;
    for (const Json& p : Roster()["Promoters"]) personalities.insert(p["Promoter"]["Personality"].get<int>());
    // Together with the size check below this proves that each personality from 0 to 5 occurs
    // exactly once: six promoters, six different values.
    EXPECT_EQ(personalities, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Roster()["Promoters"].size(), 6u);

    int buyable = 0;
    for (const Json& e : Roster()["Boxers"]) {
        int owner = e["PromoterToOwn"].get<int>();
        // The two must agree in both directions: a buyable boxer owned by promoter 2 fails, and so
        // does one owned by 6 that is not buyable.
        bool isBuyable = e["Boxer"]["Buyable"].get<bool>();
        // A pool boxer belongs to no computer promoter and a computer boxer to an existing one.
        EXPECT_EQ(isBuyable, owner == kPlayer) << e["Boxer"]["ID"];
        if (!isBuyable) {
            EXPECT_TRUE(personalities.count(owner)) << e["Boxer"]["ID"];
        }
        // The bool adds 1 for each pool boxer and 0 for the rest.
        buyable += isBuyable;
    }
    EXPECT_GE(buyable, 40);
}

TEST_F(Content, BoxerRecordsAgreeWithThemselves) {
    // Range of the overall rating by tier, from 3 at the bottom to 0 at the top. Neighbouring
    // ranges meet at 600, 1000 and 1500.
    const std::map<int, std::pair<int, int>> overall = {
        {3, {300, 600}}, {2, {600, 1000}}, {1, {1000, 1500}}, {0, {1500, 2400}}};
    // Personality modifiers of chin, power, speed, technique, defense, stamina.
    const int mods[7][6] = {{0, 2, 0, 0, -2, 0}, {0, 0, 0, 2, 0, 0}, {0, 0, 0, -2, 0, 0}, {0, -2, 0, 0, 0, 0},
                            {-2, 0, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 2, 0, -2}};
    // The order must match the columns of mods, because one index picks both the stat and its
    // modifier.
    const char* stats[6] = {"_chin", "_power", "_speed", "_technique", "_defense", "_stamina"};
    for (const Json& e : Roster()["Boxers"]) {
        const Json& b = e["Boxer"];
        SCOPED_TRACE(b["ID"].get<int>());
        EXPECT_EQ(b["Wins"].get<int>() + b["Losts"].get<int>() + b["Draw"].get<int>(),
                  b["Fights"].get<int>());
        EXPECT_LE(b["KOs"].get<int>(), b["Wins"].get<int>());
        EXPECT_LE(b["LoseKOs"].get<int>(), b["Losts"].get<int>());
        // At most one streak runs at a time; both may be zero.
        EXPECT_FALSE(b["WinStreak"].get<int>() > 0 && b["LoseStreak"].get<int>() > 0);
        std::string form = b["form"].get<std::string>();
        EXPECT_EQ(form.size(), 5u);
        EXPECT_EQ(form.find_first_not_of("WLD"), std::string::npos) << form;
        // The last letter of form is the latest fight, so a running win streak must end it in W,
        // as in "LDLWW". A losing streak must end it in L in the same way.
        if (b["WinStreak"].get<int>() > 0) {
            EXPECT_EQ(form.back(), 'W') << form;
        }
        if (b["LoseStreak"].get<int>() > 0) {
            EXPECT_EQ(form.back(), 'L') << form;
        }

        float sum = 0;
        // The stored rating includes the personality modifiers. Personality 0 adds 2 to power and
        // takes 2 from defense, leaving the total alone; personality 1 adds 2 to technique, so
        // stats summing to 700 must be stored as 702.
        for (int s = 0; s < 6; ++s) sum += b[stats[s]].get<float>() + mods[b["Personality"].get<int>()][s];
        EXPECT_FLOAT_EQ(b["overallStat"].get<float>(), sum);
        // With the slack of 10 on either side, tier 3 accepts totals from 290 to 610. A tier
        // outside 0 to 3 makes at() throw.
        auto [lo, hi] = overall.at(b["LevelOfBoxer"].get<int>());
        EXPECT_TRUE(sum >= lo - 10 && sum <= hi + 10) << sum;  // a little slack for rounding of the six
        EXPECT_EQ(b["socialTag"].get<std::string>().rfind("@", 0), 0u);
    }
}

TEST_F(Content, StaffListsHoldTheStartingMembers) {
    // Seven coaches make position 6 exist, and five in each list below make position 4 exist.
    // Those are the starting members that the tutorial cost and the pack pools refer to by number.
    EXPECT_GE(Roster()["Coaches"].size(), 7u);
    for (const char* list : {"PrManager", "Physio", "MatchMaker"})
        EXPECT_GE(Roster()[list].size(), 5u) << list;
    std::set<int> levels;
    for (const Json& c : Roster()["Coaches"]) levels.insert(c["Coach"]["cardLevel"].get<int>());
    // Equality of the sets demands a coach at every card level from 0 to 3 and none at any other.
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(Content, FightSalariesNeverTurnNegative) {
    // The staff share of a fight's cost is S - 40 * round(0.1 * fightScheduling): with the cheapest staff
    // and the best matchmaker it must stay at or above zero.
    auto cheapest = [&](const char* list, const char* key) {
        int best = INT32_MAX;
        for (const Json& e : Roster()[list]) best = std::min(best, e[key]["StartingPay"].get<int>());
        return best;
    };
    // The best scheduling and the lowest matchmaker pay may come from different people. That makes
    // the sum below a lower bound, so any real staff costs at least as much.
    int bestScheduling = 0;
    for (const Json& e : Roster()["MatchMaker"])
        bestScheduling = std::max(bestScheduling, e["matchMaker"]["fightScheduling"].get<int>());
    int staff = cheapest("Coaches", "Coach") + cheapest("Physio", "physio") +
                cheapest("PrManager", "PRManager") + cheapest("MatchMaker", "matchMaker");
    // nearbyint rounds halves to the even number in the default rounding mode: a scheduling of 25
    // gives 2.5, then 2, and takes 80 off the staff pay.
    EXPECT_GE(staff - 40 * static_cast<int>(std::nearbyint(0.1 * bestScheduling)), 0);
}

TEST_F(Content, EquipmentCoversEverySlotAndLevel) {
    // Collects the pairs that occur; several items may share one. The loops at the end then ask
    // for all 28 combinations of seven slots and four levels.
    std::set<std::pair<int, int>> seen;
    for (const Json& e : Roster()["Equipments"]) {
        const Json& q = e["Equipment"];
        seen.insert({q["Slot"].get<int>(), q["cardLevel"].get<int>()});
        if (q["Slot"].get<int>() == 6) {
            EXPECT_EQ(q["Reward"].get<int>(), 6) << "sponges shorten injuries";
        }
    }
    for (int slot = 0; slot < 7; ++slot)
        for (int level = 0; level < 4; ++level)
            EXPECT_TRUE(seen.count({slot, level})) << slot << "/" << level;
}

TEST_F(Content, ObjectivesAreSixteenOfKnownKinds) {
    // For each kind, the field with its target and the field with its progress. The names are
    // spelled as in the data, "LooseFiightCount" included, and some kinds share a target field.
    const std::map<std::string, std::pair<const char*, const char*>> kinds = {
        {"WinFightObjective", {"requiredWinAmount", "WinFightCount"}},
        {"LooseFightObjective", {"requiredLooseAmount", "LooseFiightCount"}},
        {"WinMainEventObjective", {"requiredMainEventAmount", "WinMainEventCount"}},
        {"WonChampionshipObjective", {"requiredWonChampionshipAmount", "WonChampionshipCount"}},
        {"CreateEventObjective", {"requiredCreateAmount", "createEventCount"}},
        {"StaffObjective", {"requiredCreateAmount", "staffCount"}},
        {"AddNewEquipmentObjective", {"requiredEquipmentAmount", "equipmentAmount"}},
        {"BoxerPackObjective", {"requiredPackAmount", "packCount"}},
        {"RateEventObjective", {"requiredEventRating", "rateEventRating"}},
        {"ObjFiveObjective", {"requiredCreateAmount", "ObjCount"}}};
    const Json& list = Roster()["Objectives"];
    ASSERT_EQ(list.size(), 16u);
    std::set<std::string> used;
    for (const Json& e : list) {
        std::string kind = e["Kind"].get<std::string>();
        // Stops at an unknown kind with its name in the message, before at() below would throw.
        ASSERT_TRUE(kinds.count(kind)) << kind;
        used.insert(kind);
        const Json& o = e["Objective"];
        auto [target, counter] = kinds.at(kind);
        EXPECT_GE(o[target].get<int>(), 1) << kind;
        // No objective may start with progress already made.
        EXPECT_EQ(o[counter].get<int>(), 0) << kind;
        EXPECT_GT(o["Reward"].get<int>(), 0);
        if (kind == "RateEventObjective") {
            EXPECT_LE(o[target].get<int>(), 3) << "only grades A to C count";
        }
    }
    // Each kind found was checked against the map, so equal sizes mean that all ten occur. Sixteen
    // objectives over ten kinds leave room for repeats.
    EXPECT_EQ(used.size(), kinds.size());
}

TEST_F(Content, TwelveSponsors) {
    ASSERT_EQ(Roster()["Sponsors"].size(), 12u);
    for (const Json& s : Roster()["Sponsors"]) EXPECT_GT(s["Sponsor"]["fightPayout"].get<int>(), 0);
}

TEST_F(Content, PackPoolsReferToCardsThatExistOnce) {
    const Json& packs = Scene()["Packs"];
    const int boxers = static_cast<int>(Roster()["Boxers"].size());
    // Shared by the four calls below, so a boxer listed in two pools, or twice in one, fails at
    // the second insert.
    std::set<int> pooledBoxers;
    auto boxerPool = [&](const Json& ids, const char* name) {
        for (const Json& id : ids) {
            int b = id.get<int>();
            // Must come before Boxer(b), which uses the number as a position. A failed ASSERT
            // leaves only this lambda, so the remaining pools are still checked.
            ASSERT_TRUE(b >= 0 && b < boxers) << name << " " << b;
            EXPECT_TRUE(Boxer(b)["Buyable"].get<bool>()) << name << " " << b;
            EXPECT_TRUE(pooledBoxers.insert(b).second) << b << " is in two boxer pools";
        }
    };
    boxerPool(packs["basicBoxerPackList"], "basic");
    boxerPool(packs["advancedBoxerPackList"], "advanced");
    boxerPool(packs["expertBoxerPackList"], "expert");
    boxerPool(packs["mysteryPackList"]["boxerList"], "mystery");

    // The starting members are unlocked from the start and never come out of a pack.
    const std::vector<std::tuple<const char*, const char*, int>> staff = {
        {"coachList", "Coaches", 6},
        {"prManagerList", "PrManager", 4},
        {"physioList", "Physio", 4},
        {"matchMakerList", "MatchMaker", 4}};
    for (auto [list, rosterList, starter] : staff) {
        // New for each kind of staff, because identifiers are unique only within one list: coach 2
        // and physio 2 are different cards. It spans all three pools, so a card may come from just
        // one.
        std::set<int> seen;
        for (const char* pool : {"mysteryPackList", "basicStaffPackList", "advancedStaffPackList"})
            for (const Json& id : packs[pool][list]) {
                int s = id.get<int>();
                EXPECT_TRUE(s >= 0 && s < static_cast<int>(Roster()[rosterList].size())) << pool << " " << s;
                EXPECT_NE(s, starter) << pool << "." << list;
                EXPECT_TRUE(seen.insert(s).second) << list << " " << s << " is in two pools";
            }
    }
    const int items = static_cast<int>(Roster()["Equipments"].size());
    // Equipment is checked for range alone; unlike a boxer or a staff member, an item may stand in
    // both lists or repeat within one.
    for (const Json* ids : {&packs["equipmentsPackList"], &packs["mysteryPackList"]["equipmentsList"]})
        for (const Json& id : *ids) EXPECT_TRUE(id.get<int>() >= 0 && id.get<int>() < items) << id;

    // A stock never promises more boxer packs than the pool can fill.
    for (auto [list, count] : {std::pair{"basicBoxerPackList", "basicBoxerPackCount"},
                               {"advancedBoxerPackList", "advancedBoxerPackCount"},
                               {"expertBoxerPackList", "expertBoxerPackCount"}})
        EXPECT_LE(3 * packs[count].get<int>(), static_cast<int>(packs[list].size())) << list;
}

TEST_F(Content, StartingCashCoversTheTutorialsFirstSteps) {
    // The tutorial opens a basic boxer pack and then books a main event for one of its boxers against a
    // Domestic opponent, with the starting staff. Take the dearest such pairing.
    int cash = Roster()["StartingCash"].get<int>() - Scene()["Packs"]["basicBoxerPackCost"].get<int>();
    // The dearest boxer the first pack can give: twice the starting pay plus half the rating, cut
    // to a whole number. A pay of 50 and a rating of 401 come to 100 + 200 = 300.
    int own = 0;
    for (const Json& id : Scene()["Packs"]["basicBoxerPackList"]) {
        const Json& b = Boxer(id.get<int>());
        own = std::max(
            own, 2 * b["StartingPay"].get<int>() + static_cast<int>(0.5f * b["overallStat"].get<float>()));
    }
    int other = 0;
    for (const Json& e : Roster()["Boxers"]) {
        const Json& b = e["Boxer"];
        // Leaves the computer boxers of tier 3. Retired ones are not skipped, which can only raise
        // the maximum and make the test stricter.
        if (b["Buyable"].get<bool>() || b["LevelOfBoxer"].get<int>() != 3) continue;
        other = std::max(other, b["StartingPay"].get<int>() + b["CurrentPay"].get<int>() +
                                    static_cast<int>(0.5f * b["overallStat"].get<float>()));
    }
    // Positions 4 and 6 are the same starting members that PackPoolsReferToCardsThatExistOnce
    // keeps out of the packs.
    const Json& mm = Roster()["MatchMaker"][4]["matchMaker"];
    int staff = Roster()["Coaches"][6]["Coach"]["StartingPay"].get<int>() +
                Roster()["Physio"][4]["physio"]["StartingPay"].get<int>() +
                Roster()["PrManager"][4]["PRManager"]["StartingPay"].get<int>() +
                mm["StartingPay"].get<int>();
    // Both boxers are maxima found independently, so no first main event with this staff costs
    // more than this.
    int cost =
        staff + own + other - 40 * static_cast<int>(std::nearbyint(0.1 * mm["fightScheduling"].get<int>()));
    // The comparison is strict: at a cost of 1000, at least 2001 must be left after buying the
    // pack.
    EXPECT_GT(cash, 2 * cost) << "cost " << cost;  // and a second go after a loss
}

}  // namespace
