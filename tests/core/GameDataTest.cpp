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

class GameDataTest : public testing::TestGame {
protected:
    GameData& db() { return *GameData::Instance(); }
    DefaultGameDataSO& content() { return GameHandler::Instance()->DefaultGameDataSo(); }

    // Position of the first authored boxer of the pool (buyable) or of a computer promoter.
    std::int32_t FirstBoxer(bool buyable) {
        for (std::size_t i = 0; i < content().Boxers.size(); ++i)
            if (content().Boxers[i].Boxer.Buyable == buyable) return static_cast<std::int32_t>(i);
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
    const Case cases[] = {
        {1, {0, 1, 2, 3, 4, 5}},
        {2, {0, 6, 7, 8, 9, 10}},
        {3, {0, 11, 12, 13, 14, 15}},
        {0, {0}},
        {4, {0}},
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
    game().prefs().DeleteKey("PlayDate");
    game().prefs().DeleteKey("ObjectiveSet");
    GameData::Reset();
    EXPECT_EQ(game().prefs().GetInt("ObjectiveSet", -1), 1);
    const std::string playDate = game().prefs().GetString("PlayDate");
    auto parsed = DateTime::ParseGeneral(playDate);
    ASSERT_TRUE(parsed) << playDate;
    EXPECT_EQ(*parsed, DateTime(2027, 1, 4, 10, 0, 0));

    game().prefs().SetInt("ObjectiveSet", 3);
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
    Boxer* authored = db().GetBoxer(id, false);
    ASSERT_EQ(authored, &content().Boxers[id].Boxer);

    Boxer mine = *db().boxers.Find(id);
    mine.Wins = authored->Wins + 7;
    PlayerData& pd = GameHandler::Instance()->PlayerData();
    pd.SetBoxers({mine});

    EXPECT_EQ(db().GetBoxer(id, false), authored);
    Boxer* players = db().GetBoxer(id, true);
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players, &pd.Boxers()[0]);
    EXPECT_EQ(players->Wins, authored->Wins + 7);
    EXPECT_EQ(db().GetBoxer(static_cast<std::int32_t>(content().Boxers.size()), true), nullptr);
}

TEST_F(GameDataTest, RebuiltDatabaseHoldsTheStoredOpponentWithTheAuthoredPortrait) {
    const std::int32_t id = FirstBoxer(false);
    const Boxer* tableCopy = db().boxers.Find(id);
    ASSERT_NE(tableCopy, nullptr);
    EXPECT_EQ(tableCopy->CurrentPay, tableCopy->StartingPay);
    Boxer* authored = db().GetBoxer(id, false);
    const int authoredWins = authored->Wins;

    Boxer changed = *authored;
    changed.Wins = authoredWins + 5;
    changed._profilePicture.id = "boxer.portrait:9999";
    changed.SaveBoxer();
    changed.SaveBoxer();  // saving again replaces, never duplicates
    ASSERT_EQ(db().OpponentBoxerData().OpponentBoxers.size(), 1u);
    EXPECT_EQ(db().boxers.Find(id)->Wins, authoredWins);  // the table does not see it until a rebuild

    GameData::Reset();
    const Boxer* stored = db().boxers.Find(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Wins, authoredWins + 5);
    EXPECT_EQ(stored->_profilePicture, content().Boxers[id].Boxer._profilePicture);
    EXPECT_EQ(db().GetBoxer(id, false)->Wins, authoredWins);  // lookups still give the authored record

    // The file is there for the next run too.
    Restart();
    EXPECT_EQ(GameData::Instance()->boxers.Find(id)->Wins, authoredWins + 5);
}

TEST_F(GameDataTest, GetPromoterByBoxerAndPersonality) {
    const std::int32_t pool = FirstBoxer(true);
    EXPECT_EQ(db().GetPromoter(*db().GetBoxer(pool, false)), db().GetPromoter(0));

    const std::int32_t opp = FirstBoxer(false);
    const PromoterPersonality owner = content().Boxers[opp].PromoterToOwn;
    Promoter* p = db().GetPromoter(*db().GetBoxer(opp, false));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Personality, owner);
    EXPECT_EQ(db().GetPromoter(owner), p);
    EXPECT_EQ(db().GetPromoter(PromoterPersonality::Player), db().GetPromoter(0));
    EXPECT_EQ(db().GetPromoter(static_cast<std::int32_t>(db().promoters.Count())), nullptr);
}

}  // namespace
}  // namespace ringcraft
