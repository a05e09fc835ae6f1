// The game database in a running game: objective sets, first-run preferences, lookups, stored opponents.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "persistence/SerializationHandler.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

// Rebuilds the database again and again and checks which state each build takes from the authored
// content, the preferences and the saved files. A test changes one of these sources, calls
// GameData::Reset, and looks at what the next Instance call has built. Changes to preferences or
// files show up only after such a rebuild, while changes to a live record are visible at once.
class GameDataTest : public testing::TestGame {
  protected:
    // Asks for the instance on each call because Reset replaces it; a reference kept across a
    // rebuild would be stale.
    GameData& db() { return *GameData::Instance(); }
    DefaultGameDataSO& content() { return GameHandler::Instance()->DefaultGameDataSo(); }

    // Position of the first authored boxer of the pool (buyable) or of a computer promoter.
    std::int32_t FirstBoxer(bool buyable) {
        // The position found is also used as the boxer's ID, so the tests rely on the roster being
        // ordered by ID from 0.
        for (std::size_t i = 0; i < content().Boxers.size(); ++i)
            if (content().Boxers[i].Boxer.Buyable == buyable) return static_cast<std::int32_t>(i);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and 0 is returned.
        ADD_FAILURE() << "no such boxer in the roster";
        return 0;
    }
};

TEST_F(GameDataTest, ObjectiveSetChoosesTheActiveObjectives) {
    ASSERT_GE(content().Objectives.size(), 16u);
    struct Case {
        int set;
        std::vector<std::int32_t> ids;
    };
    // Set n holds objective 0 and the five from 5(n-1)+1 to 5n, so set 2 gives 6 to 10. A set
    // outside 1 to 3 leaves only objective 0.
    const Case cases[] = {
        {1, {0, 1, 2, 3, 4, 5}}, {2, {0, 6, 7, 8, 9, 10}}, {3, {0, 11, 12, 13, 14, 15}}, {0, {0}}, {4, {0}},
    };
    for (const Case& c : cases) {
        game().prefs().SetInt("ObjectiveSet", c.set);
        GameData::Reset();
        std::vector<std::int32_t> ids;
        for (const auto& o : db().AllObjectives()) ids.push_back(o->ID);
        EXPECT_EQ(ids, c.ids) << "set " << c.set;
    }
}

TEST_F(GameDataTest, FirstConstructionStartsObjectiveSetOneLaterOnesLeaveIt) {
    // With both keys gone the next build sees the preferences of a first run.
    game().prefs().DeleteKey("PlayDate");
    game().prefs().DeleteKey("ObjectiveSet");
    GameData::Reset();
    // The fallback of -1 tells a missing key from a stored value.
    EXPECT_EQ(game().prefs().GetInt("ObjectiveSet", -1), 1);
    const std::string playDate = game().prefs().GetString("PlayDate");
    auto parsed = DateTime::ParseGeneral(playDate);
    ASSERT_TRUE(parsed) << playDate;
    EXPECT_EQ(*parsed, DateTime(2027, 1, 4, 10, 0, 0));

    game().prefs().SetInt("ObjectiveSet", 3);
    // Time moves on so that a PlayDate written again by the second build would differ from the
    // first.
    game().Advance(60);
    GameData::Reset();
    EXPECT_EQ(game().prefs().GetInt("ObjectiveSet", -1), 3);
    EXPECT_EQ(game().prefs().GetString("PlayDate"), playDate);
}

TEST_F(GameDataTest, SavedObjectiveProgressReplacesTheAuthoredOne) {
    game().prefs().SetInt("ObjectiveSet", 1);
    GameData::Reset();
    auto active = db().AllObjectives();
    ASSERT_GE(active.size(), 2u);
    // Works on a clone, so the new counter can reach the rebuilt database only through the saved
    // file.
    auto changed = active[1]->Clone();
    Json j = changed->ToJson();
    auto last = std::prev(j.end());  // the counter is the last field
    changed->FromJson(Json{{last.key(), 3}});
    SerializationHandler::SaveObjectiveData(*changed);

    GameData::Reset();
    auto reloaded = db().AllObjectives();
    EXPECT_EQ(reloaded[1]->ToJson()[last.key()], 3);
    EXPECT_EQ(reloaded[1]->ID, 1);
    EXPECT_STREQ(reloaded[1]->KindName(), active[1]->KindName());
}

TEST_F(GameDataTest, GetBoxerGivesThePlayersRecordOnlyWhenAsked) {
    const std::int32_t id = FirstBoxer(true);
    Boxer* table = db().GetBoxer(id, false);
    ASSERT_EQ(table, db().boxers.Find(id));

    Boxer mine = *table;
    // Makes the player's record differ from the table's, so the two can be told apart by value as
    // well as by address.
    mine.Wins = table->Wins + 7;
    PlayerData& pd = GameHandler::Instance()->PlayerData();
    pd.SetBoxers({mine});

    EXPECT_EQ(db().GetBoxer(id, false), table);
    Boxer* players = db().GetBoxer(id, true);
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players, &pd.Boxers()[0]);
    EXPECT_EQ(players->Wins, table->Wins + 7);
    // IDs run from 0, so the roster size is the first one without a boxer.
    EXPECT_EQ(db().GetBoxer(static_cast<std::int32_t>(content().Boxers.size()), true), nullptr);
}

TEST_F(GameDataTest, ASavedOpponentIsTheRecordEveryLookupGivesAfterARebuild) {
    const std::int32_t id = FirstBoxer(false);
    Boxer* live = db().GetBoxer(id, false);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->CurrentPay, live->StartingPay);
    const int authoredWins = content().Boxers[id].Boxer.Wins;

    live->Wins = authoredWins + 5;
    // Changed along with the wins to show that the save carries the wins but the picture comes
    // from the authored content again.
    live->_profilePicture.id = "boxer.portrait:9999";
    live->SaveBoxer();
    live->SaveBoxer();  // saving again replaces, never duplicates
    ASSERT_EQ(db().OpponentBoxerData().OpponentBoxers.size(), 1u);
    EXPECT_EQ(db().boxers.Find(id)->Wins, authoredWins + 5);  // the table is the live record

    GameData::Reset();
    // The player does not own this boxer, so even a lookup that asks for the player's record gives
    // the stored opponent.
    const Boxer* stored = db().GetBoxer(id, true);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Wins, authoredWins + 5);
    EXPECT_EQ(stored->_profilePicture, content().Boxers[id].Boxer._profilePicture);
    EXPECT_EQ(content().Boxers[id].Boxer.Wins, authoredWins);  // the authored content is never written

    // The file is there for the next run too.
    Restart();
    EXPECT_EQ(GameData::Instance()->GetBoxer(id, false)->Wins, authoredWins + 5);
}

TEST_F(GameDataTest, GetPromoterByBoxerAndPersonality) {
    const std::int32_t pool = FirstBoxer(true);
    // Buyable boxers belong to promoter 0, the same one the Player personality gives below.
    EXPECT_EQ(db().GetPromoter(*db().GetBoxer(pool, false)), db().GetPromoter(0));

    const std::int32_t opp = FirstBoxer(false);
    const PromoterPersonality owner = content().Boxers[opp].PromoterToOwn;
    Promoter* p = db().GetPromoter(*db().GetBoxer(opp, false));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Personality, owner);
    EXPECT_EQ(db().GetPromoter(owner), p);
    EXPECT_EQ(db().GetPromoter(PromoterPersonality::Player), db().GetPromoter(0));
    // One past the last promoter, so nothing is found.
    EXPECT_EQ(db().GetPromoter(static_cast<std::int32_t>(db().promoters.Count())), nullptr);
}

}  // namespace
}  // namespace ringcraft
