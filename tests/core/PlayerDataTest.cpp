// The player state: a new state, save-on-change, the file layout and round trip, the boxer index, popularity.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/PlayerFixture.h"
#include "rankings/RankHandler.h"

namespace ringcraft::testing {
namespace {

// Checks the player state from three sides: values in memory, the JSON file it is saved to, and
// what a restart reads back. Most tests work on the running game's state through pd() and then
// read the file from disk again, so a change that stayed in memory would show up as a mismatch.
// Tests of pure rules, such as popularity, build a PlayerData of their own and assign its
// underscore fields directly. Restart() replaces the running state, so whatever is compared across
// it is first copied or turned into JSON.
class PlayerDataTest : public PlayerFixture {};

TEST_F(PlayerDataTest, ANewStateHasItsStartingValuesAndThePlayersPromoter) {
    PlayerData p("Ann", 500, 2, 3);
    EXPECT_EQ(p.PlayerName(), "Ann");
    EXPECT_EQ(p.Cash(), 500);
    EXPECT_EQ(p.GymLevel(), 2);
    EXPECT_EQ(p.SponsorLevel(), 3);
    // 0.2 marks a state built by the constructor. A state read from the file has 0 here, and the
    // restart tests use that difference to tell a new state from a loaded one.
    EXPECT_FLOAT_EQ(p._reputation, 0.2f);
    EXPECT_FALSE(p.HasBeenRefered());
    EXPECT_EQ(p.ReferAmount(), 0);
    EXPECT_TRUE(p.Boxers().empty());
    EXPECT_TRUE(p.UpcomingEvents().empty());
    // Midnight of the test day (2027-01-04, offset 0) in the local binary form: top bit and UTC ticks.
    const std::uint64_t midnight = static_cast<std::uint64_t>(TestStartUtc() - 10 * kTicksPerHour);
    // The test clock starts at 10:00, so taking ten hours off gives midnight. The comparison is
    // made unsigned because the flag occupies bit 63, the sign bit of the stored number.
    EXPECT_EQ(static_cast<std::uint64_t>(p._lastDay), midnight | (std::uint64_t{1} << 63));
    const Promoter& own = p.OwnPromoter();
    EXPECT_EQ(own.FirstName, "Player");
    EXPECT_EQ(own.Rank(), 7);
    EXPECT_EQ(own.PromoterValue(), 500);
    EXPECT_EQ(own.Followers(), 1000);
    EXPECT_FLOAT_EQ(own.PromoterLevel(), 0.0f);
}

// Compares the sequence of the keys and not just their presence, so adding, dropping or moving a
// field in to_json fails here. Reputation and the selected tier are absent from the list because
// neither is saved.
TEST_F(PlayerDataTest, TheFileHoldsThePersistedFieldsInDeclaredOrder) {
    Json j;
    to_json(j, PlayerData::NewGame());
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "_playerName",         "_boxers",         "_ownedCoaches",   "_ownedPhysio", "_ownedMatchMaker",
        "_ownedPRmanager",     "_ownedEquipment", "_cash",           "_gymLevel",    "_sponsorLevel",
        "_upcomingFights",     "ownPromoter",     "_upcomingEvents", "_pastEvents",  "_pastFights",
        "_unlockedObjectives", "_lastDay",        "_refered",        "_refer",       "_referCode"};
    EXPECT_EQ(keys, expected);
}

// Runs one setter at a time on the same live state and looks up only that setter's key in the
// file. The cases cover each key of the layout test except _lastDay.
TEST_F(PlayerDataTest, EverySetterWritesThePlayerFile) {
    Fight f;
    f.BoxerOneID = 3;
    f.BoxerTwoID = 40;
    f._timeToHappen = 12345;
    UpcomingEvents e;
    e.SetUpEventsName("Gala");
    // A copy, so the new follower count reaches the live state only through SetOwnPromoter.
    Promoter promoter = pd().OwnPromoter();
    promoter.followers = 4242;
    Boxer b = Pool().at(0);

    struct Case {
        const char* key;
        std::function<void(PlayerData&)> set;
        std::function<bool(const Json&)> written;
    };
    // The lambdas that capture by reference use f, e, promoter and b from above, so those must
    // stay in scope until the loop below has run.
    const std::vector<Case> cases = {
        {"_playerName", [](PlayerData& p) { p.SetPlayerName("Zed"); },
         [](const Json& v) { return v == "Zed"; }},
        {"_boxers", [&](PlayerData& p) { p.SetBoxers({b}); },
         [&](const Json& v) { return v.size() == 1 && v[0]["ID"] == b.ID; }},
        {"_ownedCoaches", [](PlayerData& p) { p.SetOwnedCoaches({1}); },
         [](const Json& v) { return v == Json::array({1}); }},
        {"_ownedPhysio", [](PlayerData& p) { p.SetOwnedPhysio({2}); },
         [](const Json& v) { return v == Json::array({2}); }},
        {"_ownedMatchMaker", [](PlayerData& p) { p.SetOwnedMatchMaker({3}); },
         [](const Json& v) { return v == Json::array({3}); }},
        {"_ownedPRmanager", [](PlayerData& p) { p.SetOwnedPRManager({4}); },
         [](const Json& v) { return v == Json::array({4}); }},
        {"_ownedEquipment",
         [](PlayerData& p) {
             // The same id twice: owning two of one item must stay two entries, so the list may
             // not be reduced to distinct values.
             p.SetOwnedEquipment({5, 5});
         },
         [](const Json& v) {
             return v == Json::array({5, 5});
         }},
        {"_cash", [](PlayerData& p) { p.SetCash(777); }, [](const Json& v) { return v == 777; }},
        {"_gymLevel", [](PlayerData& p) { p.SetGymLevel(4); }, [](const Json& v) { return v == 4; }},
        {"_sponsorLevel", [](PlayerData& p) { p.SetSponsorLevel(6); }, [](const Json& v) { return v == 6; }},
        {"_upcomingFights", [&](PlayerData& p) { p.SetUpcomingFights({f}); },
         [](const Json& v) { return v.size() == 1 && v[0]["_timeToHappen"] == 12345; }},
        {"ownPromoter", [&](PlayerData& p) { p.SetOwnPromoter(promoter); },
         [](const Json& v) { return v["followers"] == 4242; }},
        {"_upcomingEvents", [&](PlayerData& p) { p.SetUpcomingEvents({e}); },
         [](const Json& v) { return v.size() == 1 && v[0]["_upEventsName"] == "Gala"; }},
        {"_pastEvents",
         [&](PlayerData& p) {
             p.SetPastEvents({e, e});
         },
         [](const Json& v) { return v.size() == 2; }},
        {"_pastFights", [&](PlayerData& p) { p.SetPastFights({f}); },
         [](const Json& v) { return v.size() == 1; }},
        {"_unlockedObjectives",
         [](PlayerData& p) {
             p.SetUnlockedObjectives({0, 9});
         },
         [](const Json& v) {
             return v == Json::array({0, 9});
         }},
        {"_refered", [](PlayerData& p) { p.SetHasBeenRefered(true); },
         [](const Json& v) { return v == true; }},
        {"_refer", [](PlayerData& p) { p.SetReferAmount(250); }, [](const Json& v) { return v == 250; }},
        {"_referCode", [](PlayerData& p) { p.SetReferCode("AB12CD"); },
         [](const Json& v) { return v == "AB12CD"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(pd());
        // PlayerFile() reads the disk anew on each call, so the check sees what the setter has
        // just written and not a value kept from an earlier case.
        EXPECT_TRUE(c.written(PlayerFile()[c.key])) << PlayerFile()[c.key].dump();
    }

    // The selected tier is held in memory only, yet setting it writes the rest of the state.
    pd()._playerName = "Unsaved";
    // Until this call the file still holds "Zed" from the first case, since assigning the field
    // directly saves nothing. Finding "Unsaved" afterwards shows that the setter wrote the whole
    // state.
    pd().SetSelectedBoxerLevel(BoxingLevel::National);
    EXPECT_EQ(pd().CurrentSelectedBoxingLevel(), BoxingLevel::National);
    EXPECT_EQ(PlayerFile()["_playerName"], "Unsaved");
    EXPECT_FALSE(PlayerFile().contains("_currentSelectedBoxingLevel"));
}

TEST_F(PlayerDataTest, TheStateSurvivesARestartAndComesBackWithoutItsMemoryOnlyFields) {
    // Without this the restart would begin a new state, as the next test shows, and there would be
    // nothing to compare.
    game().prefs().SetInt("Tutorial_Step", 13);
    Boxer p = Sign(0), p2 = Sign(1);
    std::vector<Boxer> o = Opponents();
    ASSERT_TRUE(gh().AddFight(p, o.at(0), true, "Night One", 0));
    // Passing the first event's MainEventId puts this fight on the same event, where it becomes
    // the undercard that the end of the test looks up.
    ASSERT_TRUE(gh().AddFight(p2, o.at(1), false, "Night One", pd().UpcomingEvents()[0].MainEventId()));
    pd().SetOwnedCoaches({1});
    pd().SetOwnedEquipment({2, 2});
    pd().SetGymLevel(3);
    pd().SetSponsorLevel(2);
    pd().SetUnlockedObjectives({0, 4});
    pd().SetReferCode("XY99ZZ");
    pd().SetReferAmount(300);
    pd().SetHasBeenRefered(true);
    // Differs on purpose from World, the tier a loaded state starts with, so the check after the
    // restart can tell that the choice was not saved.
    pd().SetSelectedBoxerLevel(BoxingLevel::Domestic);
    // A returning player's fight check sorts the booked fights by time at once; compare in that order.
    std::vector<Fight> sorted = pd().UpcomingFights();
    // A stable sort leaves fights with equal times in their booking order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Fight& a, const Fight& b) { return a._timeToHappen < b._timeToHappen; });
    pd().SetUpcomingFights(sorted);
    Json before;
    to_json(before, pd());

    Restart();
    Json after;
    to_json(after, pd());
    // Comparing the two JSON forms covers all the saved fields at once. Memory-only fields are not
    // part of it and are checked separately below.
    EXPECT_EQ(after, before);
    EXPECT_FLOAT_EQ(pd()._reputation, 0.0f);
    EXPECT_EQ(pd().CurrentSelectedBoxingLevel(), BoxingLevel::World);
    // The undercard is held twice, as two equal records.
    ASSERT_EQ(pd().UpcomingFights().size(), 2u);
    const auto& upcoming = pd().UpcomingFights();
    EXPECT_NE(
        std::find(upcoming.begin(), upcoming.end(), pd().UpcomingEvents().at(0).UndercardsFight().at(0)),
        upcoming.end());
    EXPECT_TRUE(gh().OwnsBoxer(p.ID));
}

// A boxer is signed first, so that the empty list afterwards means the old state was dropped and
// not that there was none to load.
TEST_F(PlayerDataTest, WithTheTutorialUnfinishedARestartStartsANewState) {
    Sign(0);
    Restart();  // "Tutorial_Step" is 0
    EXPECT_TRUE(pd().Boxers().empty());
    EXPECT_FLOAT_EQ(pd()._reputation, 0.2f);
    EXPECT_TRUE(PlayerFromFile().Boxers().empty());  // the new state replaced the file
}

TEST_F(PlayerDataTest, TheBoxerIndexFollowsChangesMadeInPlace) {
    std::vector<Boxer> pool = Pool();
    pd().SetBoxers({pool.at(0), pool.at(1), pool.at(2)});
    // Asking for the index here makes it exist before the list changes. Otherwise the later lookup
    // would build it for the first time and could not reveal stale entries.
    EXPECT_EQ(pd().BoxersDictionary().size(), 3u);

    // Erase and append through the list itself: records move, the index must not point at old places.
    auto& list = pd().Boxers();
    // The list goes from pool boxers 0, 1, 2 to 1, 2, 3. Its length is 3 before and after, so a
    // check for staleness by size alone would miss the change.
    list.erase(list.begin());
    list.push_back(pool.at(3));
    const auto& index = pd().BoxersDictionary();
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index.count(pool.at(0).ID), 0u);
    for (const Boxer& b : pd().Boxers()) {
        ASSERT_EQ(index.count(b.ID), 1u);
        // Compares addresses, not contents: the index must lead to the very record in the list, or
        // edits made through it would be lost.
        EXPECT_EQ(index.at(b.ID), &b);
    }

    // A copy has its own index, into its own list.
    PlayerData copy = pd();
    // Pool boxer 1 moved to the front when boxer 0 was erased, hence place 0 of the copy's list.
    EXPECT_EQ(copy.BoxersDictionary().at(pool.at(1).ID), &copy.Boxers()[0]);
}

TEST_F(PlayerDataTest, GymPopularityAddsRecordsAndRankBonusesWithinItsBounds) {
    // A boxer no ranking table holds earns no rank bonus.
    Boxer unranked = Pool().at(0);
    unranked.ID = 100000;
    unranked.Wins = 10;
    unranked.KOs = 5;
    unranked.LoseKOs = 2;

    PlayerData p = PlayerData::NewGame();  // base 0.2
    EXPECT_FLOAT_EQ(p.GymPopularity(), 0.2f);
    p._boxers = {unranked};
    // Each win and each knockout adds 0.01 and each loss by knockout takes 0.02: 0.2 + 10 * 0.01 +
    // 5 * 0.01 - 2 * 0.02 = 0.31.
    EXPECT_NEAR(p.GymPopularity(), 0.2f + 0.10f + 0.05f - 0.04f, 1e-5);

    PlayerData read;  // read back: base 0, clamped up to 0.2
    EXPECT_FLOAT_EQ(read.GymPopularity(), 0.2f);
    // 200 wins alone would add 2.0, far above the upper bound, so the result is held at 1.
    unranked.Wins = 200;
    read._boxers = {unranked};
    EXPECT_FLOAT_EQ(read.GymPopularity(), 1.0f);

    // The rank bonus by rank, on a boxer with an empty record.
    struct Case {
        int rank;
        float bonus;
    };
    // The fullest table, so that every rank of the cases exists.
    WeightDivision div = WeightDivision::Cruiser;
    BoxingLevel tier = BoxingLevel::World;
    // Looks through five divisions with four tiers each for the longest table. On a tie the first
    // one found stays, because only a strictly longer table replaces it.
    for (int d = 0; d < 5; ++d)
        for (int t = 0; t < 4; ++t)
            if (RankHandler::AmountOfRanksInDivision(WeightDivision(d), BoxingLevel(t)) >
                RankHandler::AmountOfRanksInDivision(div, tier)) {
                div = WeightDivision(d);
                tier = BoxingLevel(t);
            }
    ASSERT_GE(RankHandler::AmountOfRanksInDivision(div, tier), 35);
    // The ranks sit on both sides of the steps at 10/11, 20/21 and 30/31, so a limit shifted by
    // one place fails. Rank 35 is the highest used, which is why the table needs at least 35
    // places.
    for (const Case& c : {Case{1, 0.1f}, Case{10, 0.07f}, Case{11, 0.05f}, Case{20, 0.05f}, Case{21, 0.04f},
                          Case{30, 0.04f}, Case{31, 0.03f}, Case{35, 0.03f}}) {
        SCOPED_TRACE(c.rank);
        Boxer* ranked = RankHandler::GetBoxerFromRank(div, c.rank, tier);
        ASSERT_NE(ranked, nullptr);
        // Works on a copy, so clearing the record leaves the ranking table alone. The copy keeps
        // its ID, by which its rank can still be found, and only the bonus remains: rank 1 gives
        // 0.2 + 0.1 = 0.3.
        Boxer b = *ranked;
        b.Wins = b.KOs = b.LoseKOs = 0;
        PlayerData q = PlayerData::NewGame();
        q._boxers = {b};
        EXPECT_NEAR(q.GymPopularity(), 0.2f + c.bonus, 1e-5);
    }
}

}  // namespace
}  // namespace ringcraft::testing
