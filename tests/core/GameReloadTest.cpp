// A reload: the owner takes the old game down and builds a new one on the same platform from the saves.
#include <gtest/gtest.h>

#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "support/TestGame.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

using GameReloadTest = testing::TestGame;

TEST_F(GameReloadTest, TheHostBuildsANewGameFromTheSavesAfterTheFrame) {
    game().prefs().SetInt("Tutorial_Step", 13);  // past the tutorial, so the saves are read again
    BankHandler::Current().Transaction(BankTransactionIncoming::Investments, 1234);  // saved at once
    const std::int32_t saved = GameHandler::Instance()->PlayerData().Cash();
    game().ui().ShowDialogNoKey("held in memory only", [] {});  // a rebuild forgets it
    Scheduler* scheduler = game().platform().scheduler.get();
    bool beforeRan = false;
    game().RequestReload([&] { beforeRan = true; });

    game().Advance(0.1);  // a game never rebuilds itself
    EXPECT_TRUE(game().ReloadRequested());
    EXPECT_FALSE(beforeRan);

    EXPECT_TRUE(host().ReloadIfRequested());
    EXPECT_TRUE(beforeRan);
    ASSERT_TRUE(game().ok()) << game().error();
    EXPECT_FALSE(game().ReloadRequested());
    EXPECT_EQ(GameHandler::Instance(), &game().gameHandler());  // the new game's controller is the one
    EXPECT_EQ(game().platform().scheduler.get(), scheduler);    // the same platform
    EXPECT_EQ(GameHandler::Instance()->PlayerData().Cash(), saved);
    EXPECT_EQ(game().ui().DialogBox.Top(), nullptr);
    EXPECT_FALSE(host().ReloadIfRequested());
}

}  // namespace
}  // namespace ringcraft
