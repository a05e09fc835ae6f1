// The automation driver: bad lines are answered with errors and change nothing; records and prefs come back.
#include <gtest/gtest.h>

#include "cli/CliDriver.h"
#include "cli/Options.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

using testing::TestGame;

class CliDriverTest : public TestGame {
protected:
    Json Send(CliDriver& d, const std::string& line) {
        auto j = ParseJson(d.HandleLine(line));
        EXPECT_TRUE(j.has_value()) << line;
        return j ? *j : Json::object();
    }
};

TEST_F(CliDriverTest, BadLinesAreRefusedAndChangeNothing) {
    CliDriver driver(game());
    const std::string prefsBefore = DumpCompact(game().prefs().ToJson());
    const Ticks nowBefore = clock().UtcNowTicks();
    for (const char* line : {"not json", "[1,2]", "{}", R"({"cmd":"dance"})", R"({"cmd":7})",
                             R"({"cmd":"press"})", R"({"cmd":"press","id":"nowhere.button"})",
                             R"({"cmd":"type","id":"x"})", R"({"cmd":"set","id":"x","value":"loud"})",
                             R"({"cmd":"advance"})", R"({"cmd":"advance","seconds":-1})",
                             R"({"cmd":"advance","seconds":1e12})", R"({"cmd":"record","name":"Secrets"})",
                             R"({"cmd":"record","name":"Objective:99"})", R"({"cmd":"record","name":"Objective:1x"})"}) {
        Json r = Send(driver, line);
        EXPECT_EQ(r.value("ok", true), false) << line;
        EXPECT_TRUE(r.contains("error") && r["error"].is_string() && !r["error"].get<std::string>().empty()) << line;
    }
    EXPECT_EQ(DumpCompact(game().prefs().ToJson()), prefsBefore);
    EXPECT_EQ(clock().UtcNowTicks(), nowBefore);
    EXPECT_FALSE(driver.QuitRequested());
}

TEST_F(CliDriverTest, AdvanceMovesTheVirtualClockExactly) {
    CliDriver driver(game());
    Json r = Send(driver, R"({"cmd":"advance","seconds":5})");
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["now"], "2027-01-04T10:00:05");
    r = Send(driver, R"({"cmd":"advance","seconds":3600.5})");
    EXPECT_EQ(clock().UtcNowTicks(), testing::TestStartUtc() + 36055 * kTicksPerSecond / 10);
}

TEST_F(CliDriverTest, RecordsAndPrefsOfANewGame) {
    CliDriver driver(game());
    for (const char* name : {"PlayerData", "BankData", "FilterBankData", "RankData", "OpponentBoxerData",
                             "AllUnlockedCards", "PacksDetail", "Objective:0"}) {
        Json r = Send(driver, std::string(R"({"cmd":"record","name":")") + name + "\"}");
        EXPECT_EQ(r["ok"], true) << name << " " << r.dump();
        EXPECT_TRUE(r["record"].is_object()) << name;
    }
    Json player = Send(driver, R"({"cmd":"record","name":"PlayerData"})")["record"];
    EXPECT_EQ(player["_playerName"], "Player");
    EXPECT_EQ(player["_gymLevel"], 1);
    Json ranks = Send(driver, R"({"cmd":"record","name":"RankData"})")["record"];
    EXPECT_EQ(ranks["boxerIds"].size(), ranks["boxerPoints"].size());
    EXPECT_GT(ranks["boxerIds"].size(), 700u);
    Json prefs = Send(driver, R"({"cmd":"prefs"})");
    EXPECT_EQ(prefs["ok"], true);
    EXPECT_EQ(prefs["prefs"]["language"], "en");
    Json quit = Send(driver, R"({"cmd":"quit"})");
    EXPECT_EQ(quit["ok"], true);
    EXPECT_TRUE(driver.QuitRequested());
}

TEST(CliOptionsTest, ClockAndOptionErrors) {
    std::string error;
    auto o = ParseCliOptions({"--data-dir", "/tmp/x", "--clock", "2027-01-04T10:00:00", "--utc-offset", "60"}, &error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_TRUE(o->platform.manualClock);
    EXPECT_EQ(o->platform.manualClockUtc, *ParseClockArgument("2027-01-04T09:00:00", 0));
    for (std::vector<std::string> bad : {std::vector<std::string>{"--clock", "2027-02-29T10:00:00"},
                                         {"--clock", "2027-01-04 10:00:00"}, {"--seed", "-3"}, {"--seed"},
                                         {"--utc-offset", "9999"}, {"--autoplay-everything"}}) {
        error.clear();
        EXPECT_FALSE(ParseCliOptions(bad, &error).has_value()) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace ringcraft
