// The database's copies of the authored boxers: the persisted fields as a save and reload would give them,
// and nothing that is held only in memory.
#include <gtest/gtest.h>

#include <limits>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/Promoter.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

class GameDataCopyTest : public testing::TestGame {
  protected:
    DefaultGameDataSO& content() { return GameHandler::Instance()->DefaultGameDataSo(); }

    // The authored boxer as writing it and reading it back gives it, with the pay a new database starts from.
    static Json ThroughJson(const Boxer& authored) {
        Json j;
        to_json(j, authored);
        Boxer read;
        from_json(j, read);
        read.CurrentPay = read.StartingPay;
        Json out;
        to_json(out, read);
        return out;
    }
    static Json Saved(const Boxer& b) {
        Json j;
        to_json(j, b);
        return j;
    }
};

TEST_F(GameDataCopyTest, EveryBoxerOfTheRosterIsItsSavedFormReadBack) {
    GameData& db = *GameData::Instance();
    ASSERT_FALSE(content().Boxers.empty());
    int owned = 0;
    for (const BoxerSO& so : content().Boxers) {
        const Boxer* copy = db.boxers.Find(so.Boxer.ID);
        ASSERT_NE(copy, nullptr) << so.Boxer.ID;
        ASSERT_EQ(Saved(*copy), ThroughJson(so.Boxer)) << "boxer " << so.Boxer.ID;
        // The promoter's list holds the same copy, minus the pay the database resets.
        const Promoter* boss = db.GetPromoter(so.PromoterToOwn);
        ASSERT_NE(boss, nullptr);
        for (const Boxer& b : boss->OwnedBoxers)
            if (b.ID == so.Boxer.ID) {
                Json expected = ThroughJson(so.Boxer);
                expected["CurrentPay"] = so.Boxer.CurrentPay;
                EXPECT_EQ(Saved(b), expected) << "boxer " << so.Boxer.ID << " of its promoter";
                ++owned;
            }
    }
    EXPECT_GT(owned, 0);
}

TEST_F(GameDataCopyTest, InMemoryStateAndWhatJsonCannotHoldDoNotReachTheDatabase) {
    Boxer& authored = content().Boxers.front().Boxer;
    authored._popularity = 0.75f;
    authored.unLockStatus = true;
    authored._profilePicture.id = "no picture here";  // not a reference: reads back as none
    authored._cardPicture.id = "boxer.card:3";
    authored._power = std::numeric_limits<float>::infinity();  // JSON has no infinity: written as 0
    authored._chin = 0.1f;
    GameData::Reset();

    const Boxer* copy = GameData::Instance()->boxers.Find(authored.ID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->_popularity, 0.0f);
    EXPECT_FALSE(copy->unLockStatus);
    EXPECT_TRUE(copy->_profilePicture.Empty());
    EXPECT_EQ(copy->_cardPicture.id, "boxer.card:3");
    EXPECT_EQ(copy->_power, 0.0f);
    EXPECT_EQ(copy->_chin, 0.1f);
    EXPECT_EQ(Saved(*copy), ThroughJson(authored));
}

}  // namespace
}  // namespace ringcraft
