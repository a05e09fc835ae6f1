// A main fight fought on the game's own engine and screen: afterwards the save files, read back by a restart,
// agree with what the game showed and held.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "fight/FightHandler.h"
#include "rankings/RankHandler.h"
#include "support/TestGame.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

using testing::TestGame;

class FightAgreement : public TestGame {};

// Plays one fight to its end, copies what the game then holds, restarts and compares the reloaded
// state with the copies. A rematch then shows that later fights continue from the reloaded
// opponent and not from the authored one.
TEST_F(FightAgreement, SavedFilesAgreeWithTheFoughtFight) {
    game().prefs().SetInt("Tutorial_Step", 13);  // a finished tutorial: the files are read on restart
    game().prefs().SetInt("isFirstFight", 1);    // past the first fight: rounds follow the statistics
    // The starting money goes through the bank as well, because the cash is later expected to
    // equal the bank's net.
    BankHandler::Current().Transaction(BankTransactionIncoming::Investments, 200000);

    GameData& db = *GameData::Instance();
    const Boxer* pool = nullptr;
    for (const auto& [id, b] : db.boxers)
        if (b.Buyable && b.LevelOfBoxer == BoxingLevel::Domestic) {
            pool = &b;
            break;
        }
    ASSERT_NE(pool, nullptr);
    GameHandler& gh = *GameHandler::Instance();
    gh.AddBoxer(*pool);
    ASSERT_TRUE(gh.OwnsBoxer(pool->ID));
    // Taken from the same weight and tier as the player's boxer; the result is null if that table
    // has fewer than five ranks.
    const Boxer* opponent = RankHandler::GetBoxerFromRank(pool->Weight, 5, BoxingLevel::Domestic);
    ASSERT_NE(opponent, nullptr);
    // Plain IDs remain usable after the restart, when the boxers are looked up again.
    const std::int32_t playerId = pool->ID, opponentId = opponent->ID;

    ASSERT_TRUE(gh.AddFight(playerId, opponentId, true, "Agreement Night", -1));
    // A copy, because the finished fight leaves the upcoming list while StartFight has been given
    // a pointer. The copy lives until the test ends.
    const Fight booked = gh.PlayerData().UpcomingFights().back();
    FightHandler& engine = *FightHandler::Instance();
    FightSequenceUI& screen = *game().ui().ScreenAs<FightSequenceUI>("fightSequence");
    engine.StartFight(&booked, [] {});
    ASSERT_TRUE(engine.CurrentlyFighting);
    ASSERT_TRUE(screen.IsShown());

    // Tap through the whole commentary, as a player would.
    ASSERT_NE(screen.FindControl("fight.auto"), nullptr);
    screen.FindControl("fight.auto")->Press();
    // With the engine's own routines stopped, the loop below moves the fight on by advancing the
    // clock and pressing the next button.
    engine.StopAllTheRoutines();
    // The guard limits the loop to 200 passes, so a fight that gets stuck fails the assertion
    // below instead of hanging the test.
    for (int guard = 0; guard < 200 && screen.CurrentSubScreen() != FightSubScreen::FightOver; ++guard) {
        game().Advance(0.8);
        // The button is not there on every pass; without it the pass only lets time go by.
        if (Control* next = screen.FindControl("fight.next")) next->Press();
    }
    ASSERT_EQ(screen.CurrentSubScreen(), FightSubScreen::FightOver)
        << "result " << static_cast<int>(engine.CurFight() ? engine.CurFight()->Result : FightResult::Waiting)
        << " queued " << engine.FightTexts().size() << " next "
        << (screen.FindControl("fight.next") ? ControlToJson(*screen.FindControl("fight.next")).dump()
                                             : "none");

    // A reference into the running game, so what is needed after the restart is copied out of it
    // below.
    const PlayerData& before = gh.PlayerData();
    ASSERT_EQ(before.UpcomingFights().size(), 0u);
    ASSERT_EQ(before.PastFights().size(), 1u);
    const Fight fought = before.PastFights().back();
    ASSERT_NE(fought.Result, FightResult::Waiting);
    const bool won = fought.Result == FightResult::Win || fought.Result == FightResult::WinKO;
    const std::int32_t cash = before.Cash();
    // Whole records are copied here, since the restart replaces the ones in the game.
    const Boxer mine = *db.GetBoxer(playerId, true);
    const Boxer theirs = *db.GetBoxer(opponentId, false);
    const auto points = RankHandler::Data().BoxerPointsDictionary();
    ASSERT_NE(points.find(playerId), points.end());
    ASSERT_NE(points.find(opponentId), points.end());
    const std::int32_t myPoints = points.find(playerId)->second,
                       theirPoints = points.find(opponentId)->second;
    const std::int32_t net = BankHandler::Current().BankData().Net();
    EXPECT_EQ(cash, net) << "every unit of cash went through the bank";
    // Only one fight has been fought, so the prize money is exactly one purse: the full one after
    // a win, the losing one otherwise.
    EXPECT_EQ(BankHandler::Current().BankData().Incoming(BankTransactionIncoming::PrizeMoney),
              won ? fought._purse : fought._losingPurse);

    // The handles taken so far belong to the old game. From here on everything is fetched again,
    // hence gh2, engine2 and screen2.
    Restart();

    const PlayerData& after = GameHandler::Instance()->PlayerData();
    EXPECT_EQ(after.Cash(), cash);
    EXPECT_EQ(BankHandler::Current().BankData().Net(), net);
    ASSERT_EQ(after.PastFights().size(), 1u);
    EXPECT_EQ(after.PastFights().back(), fought);
    // Compared separately, so that this check does not depend on which fields the equality of
    // Fight covers.
    EXPECT_EQ(after.PastFights().back().Result, fought.Result);
    ASSERT_EQ(after.PastEvents().size(), 1u);
    const Boxer* mineAfter = GameData::Instance()->GetBoxer(playerId, true);
    ASSERT_NE(mineAfter, nullptr);
    EXPECT_EQ(mineAfter->Wins, mine.Wins);
    EXPECT_EQ(mineAfter->Losts, mine.Losts);
    EXPECT_EQ(mineAfter->followers, mine.followers);
    // The value has been through a text file, so a tiny rounding difference is allowed.
    EXPECT_FLOAT_EQ(mineAfter->_power, mine._power);
    const auto pointsAfter = RankHandler::Data().BoxerPointsDictionary();
    EXPECT_EQ(pointsAfter.find(playerId)->second, myPoints);
    EXPECT_EQ(pointsAfter.find(opponentId)->second, theirPoints);
    // The opponent's changed record lives in the opponents' file and comes back into the boxer table.
    const Boxer* stored = GameData::Instance()->boxers.Find(opponentId);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Wins, theirs.Wins);
    EXPECT_EQ(stored->Losts, theirs.Losts);
    EXPECT_EQ(stored->followers, theirs.followers);
    // Every lookup gives that record, not the authored one: the booking desk, the fight, the rankings.
    const Boxer* looked = GameData::Instance()->GetBoxer(opponentId, true);
    // Compares pointers: the lookup must return the very record in the boxer table, not an equal
    // copy.
    ASSERT_EQ(looked, stored);
    // Indexing by ID works because an authored boxer's position in the list is his ID.
    const Boxer& authored = GameHandler::Instance()->DefaultGameDataSo().Boxers.at(opponentId).Boxer;
    EXPECT_EQ(authored.Fights + 1, stored->Fights) << "the authored record is one fight behind";

    // The rematch builds on the stored record: stored + 1, in memory and in the file.
    GameHandler& gh2 = *GameHandler::Instance();
    ASSERT_TRUE(gh2.AddFight(playerId, opponentId, false, "Rematch", -1));
    const Fight rematch = gh2.PlayerData().UpcomingFights().back();
    FightHandler& engine2 = *FightHandler::Instance();
    FightSequenceUI& screen2 = *game().ui().ScreenAs<FightSequenceUI>("fightSequence");
    engine2.StartFight(&rematch, [] {});
    ASSERT_TRUE(engine2.CurrentlyFighting);
    screen2.FindControl("fight.auto")->Press();
    engine2.StopAllTheRoutines();
    for (int guard = 0; guard < 200 && screen2.CurrentSubScreen() != FightSubScreen::FightOver; ++guard) {
        game().Advance(0.8);
        if (Control* next = screen2.FindControl("fight.next")) next->Press();
    }
    ASSERT_EQ(screen2.CurrentSubScreen(), FightSubScreen::FightOver);
    const Boxer* again = GameData::Instance()->GetBoxer(opponentId, false);
    // If the authored record has 10 fights, the stored one has 11 and the rematch must make it 12.
    // Starting again from the authored record would give 11 and fail here.
    EXPECT_EQ(again->Fights, theirs.Fights + 1);
    // The sum grows by one whoever wins, so the test need not know the result of the rematch.
    EXPECT_EQ(again->Wins + again->Losts, theirs.Wins + theirs.Losts + 1);
    const auto& saved = GameData::Instance()->OpponentBoxerData().OpponentBoxers;
    // Searched by ID, because this list holds changed opponents and a position in it says nothing
    // about the ID.
    auto it = std::find_if(saved.begin(), saved.end(), [&](const Boxer& b) { return b.ID == opponentId; });
    ASSERT_NE(it, saved.end());
    EXPECT_EQ(it->Fights, theirs.Fights + 1);
}

}  // namespace
}  // namespace ringcraft
