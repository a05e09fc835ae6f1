// The built-in player from an empty data folder: it gets through the tutorial, plays nights, and its summary
// tells the truth about the saved game; the same seed plays the same game.
#include <gtest/gtest.h>

#include "cli/Autoplay.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "scenario/StartUpFixture.h"

namespace ringcraft {
namespace {

using testing::StartUpGame;

class AutoplayTest : public StartUpGame {};

TEST_F(AutoplayTest, PlaysThroughTheTutorialIntoNightsAndReportsWhatWasSaved) {
    std::vector<Json> days;
    AutoplayOptions options;
    options.days = 2;
    options.dayLog = [&](const Json& line) { days.push_back(line); };
    const Json summary = Autoplayer(host(), options).Run();

    EXPECT_EQ(game().prefs().GetInt("Tutorial_Step"), 13);
    const PlayerData& p = GameHandler::Instance()->PlayerData();
    ASSERT_GE(p.PastFights().size(), 2u) << summary.dump();
    EXPECT_GE(p.PastEvents().size(), 1u);
    EXPECT_EQ(summary["fights"], p.PastFights().size());
    EXPECT_EQ(summary["events"], p.PastEvents().size());
    EXPECT_EQ(summary["cash"], p.Cash());
    EXPECT_LE(summary["lowestCash"].get<std::int64_t>(), p.Cash());
    int wins = 0;
    for (const Fight& f : p.PastFights()) {
        EXPECT_NE(f.Result, FightResult::Waiting);
        wins += f.Result == FightResult::Win || f.Result == FightResult::WinKO;
    }
    EXPECT_EQ(summary["wins"], wins);
    // Money only ever moved through the bank.
    EXPECT_EQ(p.Cash(), BankHandler::Current().BankData().Net());
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0]["day"], 1);
    EXPECT_GT(summary["filesWritten"].get<std::int64_t>(), 0);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
    AutoplayOptions options;
    options.days = 1;
    Json first = Autoplayer(host(), options).Run();
    // A second game on a fresh folder from the same moment and seed.
    dir_ = std::make_unique<testing::TempDir>();
    driver_.reset();
    game_.reset();
    Boot(testing::TestStartUtc());
    Json second = Autoplayer(host(), options).Run();
    for (Json* j : {&first, &second}) j->erase("wallSeconds");
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace ringcraft
