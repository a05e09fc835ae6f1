// The automation driver: bad lines are answered with errors and change nothing; records and prefs come back.
#include <gtest/gtest.h>

#include <cerrno>

#include "cli/CliDriver.h"
#include "cli/Options.h"
#include "game/Game.h"
#include "platform/FileStore.h"
#include "shell/LanguageHandler.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

using testing::TestGame;

// Drives the game one JSON line at a time through CliDriver, then checks the replies against the
// game's own prefs, virtual clock and files. Send is the shared path: it hands a line to the
// driver and parses the answer. An answer that does not parse fails the test and comes back as an
// empty object. Each driver test builds its own driver from host(), after any Restart it needs
// first. The option test needs no running game and calls the command-line parser directly.
class CliDriverTest : public TestGame {
  protected:
    Json Send(CliDriver& d, const std::string& line) {
        auto j = ParseJson(d.HandleLine(line));
        EXPECT_TRUE(j.has_value()) << line;
        return j ? *j : Json::object();
    }
};

TEST_F(CliDriverTest, BadLinesAreRefusedAndChangeNothing) {
    CliDriver driver(host());
    const std::string prefsBefore = DumpCompact(game().prefs().ToJson());
    const Ticks nowBefore = clock().UtcNowTicks();
    // The lines go from unparsable text through a missing or mistyped cmd to known commands with a
    // missing, unknown or out-of-range argument. 1e12 seconds is about 31,700 years, more than a
    // four-digit year can hold, and "Objective:1x" checks that a number with text behind it is not
    // read as 1.
    for (const char* line :
         {"not json", "[1,2]", "{}", R"({"cmd":"dance"})", R"({"cmd":7})", R"({"cmd":"press"})",
          R"({"cmd":"press","id":"nowhere.button"})", R"({"cmd":"type","id":"x"})",
          R"({"cmd":"set","id":"x","value":"loud"})", R"({"cmd":"advance"})",
          R"({"cmd":"advance","seconds":-1})", R"({"cmd":"advance","seconds":1e12})",
          R"({"cmd":"record","name":"Secrets"})", R"({"cmd":"record","name":"Objective:99"})",
          R"({"cmd":"record","name":"Objective:1x"})"}) {
        Json r = Send(driver, line);
        // The default is true, so a reply that lacks "ok" altogether fails here instead of passing
        // as a refusal.
        EXPECT_EQ(r.value("ok", true), false) << line;
        EXPECT_TRUE(r.contains("error") && r["error"].is_string() && !r["error"].get<std::string>().empty())
            << line;
    }
    // Compared once after all the lines, so a failure here does not tell which line made the
    // change.
    EXPECT_EQ(DumpCompact(game().prefs().ToJson()), prefsBefore);
    EXPECT_EQ(clock().UtcNowTicks(), nowBefore);
    EXPECT_FALSE(driver.QuitRequested());
}

TEST_F(CliDriverTest, AdvanceMovesTheVirtualClockExactly) {
    CliDriver driver(host());
    Json r = Send(driver, R"({"cmd":"advance","seconds":5})");
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["now"], "2027-01-04T10:00:05");
    r = Send(driver, R"({"cmd":"advance","seconds":3600.5})");
    // The two steps add up: 5 + 3600.5 = 3605.5 seconds, written as 36055 tenths so the expected
    // value needs no fractional literal.
    EXPECT_EQ(clock().UtcNowTicks(), testing::TestStartUtc() + 36055 * kTicksPerSecond / 10);
}

TEST_F(CliDriverTest, RecordsAndPrefsOfANewGame) {
    CliDriver driver(host());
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
    // Quitting is answered like other commands and leaves a flag for the caller to ask about; the
    // process does not end inside HandleLine.
    EXPECT_TRUE(driver.QuitRequested());
}

TEST(CliOptionsTest, ClockAndOptionErrors) {
    std::string error;
    auto o = ParseCliOptions({"--data-dir", "/tmp/x", "--clock", "2027-01-04T10:00:00", "--utc-offset", "60"},
                             &error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_TRUE(o->platform.manualClock);
    // The argument is local time and the offset is in minutes: 10:00 at +60 is 09:00 UTC, which is
    // what the platform options hold.
    EXPECT_EQ(o->platform.manualClockUtc, *ParseClockArgument("2027-01-04T09:00:00", 0));
    // The first entry spells out its type so the braced list can be deduced; the bare ones follow
    // it. 2027 is no leap year, so February 29 does not exist. The last entry is
    // 0001-01-02T00:00:00 in UTC, 23:00 plus one hour, and is still refused.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--clock", "2027-02-29T10:00:00"},
                                         {"--clock", "2027-01-04 10:00:00"},
                                         {"--seed", "-3"},
                                         {"--seed"},
                                         {"--utc-offset", "9999"},
                                         {"--autoplay-everything"},
                                         // what the game's dates cannot hold: 0001-01-01 used to fall back to
                                         // the real time, 9999-12-31 to a clock that never moved
                                         {"--clock", "0001-01-01T00:00:00"},
                                         {"--clock", "9999-12-31T23:59:59"},
                                         {"--clock", "0001-01-01T23:00:00", "--utc-offset", "-60"}}) {
        // Cleared on each round, or a message left by the previous entry would satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(ParseCliOptions(bad, &error).has_value())
            << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
        EXPECT_FALSE(error.empty());
    }
    error.clear();
    ParseCliOptions({"--clock", "0001-01-01T00:00:00"}, &error);
    EXPECT_NE(error.find(kClockEarliest), std::string::npos) << error;
    // The ends of the span are accepted and hold exactly.
    for (const char* edge : {kClockEarliest, kClockLatest}) {
        auto ok = ParseCliOptions({"--clock", edge}, &error);
        ASSERT_TRUE(ok.has_value()) << edge << ": " << error;
        EXPECT_EQ(ok->platform.manualClockUtc, *ParseClockArgument(edge, 0));
    }
}

TEST_F(CliDriverTest, NulByteRefusesTheWholeLineAndAdvanceStaysInsideTheClock) {
    CliDriver driver(host());
    const Ticks before = clock().UtcNowTicks();
    std::string line = R"({"cmd":"advance","seconds":60})";
    // The byte goes in just before the number, so a reader that stopped at it would see a cut-off
    // line. std::string carries its length, so the whole line reaches the driver.
    line.insert(line.find("60"), std::string(1, '\0'));
    Json r = Send(driver, line);
    EXPECT_EQ(r["ok"], false);
    EXPECT_NE(r["error"].get<std::string>().find("NUL"), std::string::npos);
    EXPECT_EQ(clock().UtcNowTicks(), before);

    clock().Set(*ParseClockArgument("9998-12-31T23:00:00", 0));
    // Two hours from 23:00 would end at 9999-01-01T01:00:00, past the latest time. The refusal
    // must not move the clock part of the way: the next step of 60 seconds lands on 23:01:00.
    r = Send(driver, R"({"cmd":"advance","seconds":7200})");
    EXPECT_EQ(r["ok"], false);
    EXPECT_NE(r["error"].get<std::string>().find(kClockLatest), std::string::npos) << r.dump();
    r = Send(driver, R"({"cmd":"advance","seconds":60})");
    EXPECT_EQ(r["now"], "9998-12-31T23:01:00");
}

// A disk that fills up: actions whose files do not land are answered as failed, the player sees why, and
// the game keeps them in memory and lands them with the first action after space is back.
TEST_F(CliDriverTest, FailingDiskIsReportedAndTheRetryLandsOnceSpaceIsBack) {
    game().prefs().SetInt("Tutorial_Step", 13);
    Restart();
    CliDriver driver(host());
    // Taken after the first Restart and last used before the second one; what is needed after that
    // is asked from game() again.
    FileStore& files = game().files();
    // These presses come before the fault is set, so opening the sound settings is answered as a
    // plain success.
    for (const char* id : {"mainMenu.settings", "settings.sound"})
        ASSERT_EQ(Send(driver, std::string(R"({"cmd":"press","id":")") + id + "\"}")["ok"], true) << id;

    // The disk fills up; a slider move writes the preferences.
    files.SetFaultInjector(
        [](WriteStage stage, const std::string&) { return stage == WriteStage::WriteTemp; }, ENOSPC);
    Json r = Send(driver, R"({"cmd":"look"})");
    std::string slider;
    // Takes the last visible slider on the page, so the test depends on no particular control id.
    for (const auto& c : r["controls"])
        if (c["kind"] == "slider" && c["visible"] == true) slider = c["id"];
    ASSERT_FALSE(slider.empty()) << r.dump();
    r = Send(driver, R"({"cmd":"set","id":")" + slider + R"(","value":0.25})");
    EXPECT_EQ(r["ok"], false);
    EXPECT_EQ(r["saved"], false);
    EXPECT_NE(r["error"].get<std::string>().find("No space left"), std::string::npos) << r.dump();
    ASSERT_FALSE(r["unsaved"].empty());
    const float stored = game().prefs().GetFloat("VolumeMaster");  // what the game holds now

    // The player is told, in the player's words, once.
    Json dialogs = Send(driver, R"({"cmd":"look"})")["dialogs"];
    ASSERT_EQ(dialogs.size(), 1u) << dialogs.dump();
    const std::string diskFull = game().language().GetText("popup.savefailed.diskfull");
    // Only the first 20 bytes are compared, which leaves the rest of the message open.
    EXPECT_EQ(dialogs[0]["message"].get<std::string>().substr(0, 20), diskFull.substr(0, 20));
    // The press does its work, as the empty dialog list below shows; "ok" is false because the
    // files still do not land.
    EXPECT_EQ(Send(driver, R"({"cmd":"press","id":"dialog.continue"})")["ok"], false);  // still failing
    EXPECT_EQ(Send(driver, R"({"cmd":"look"})")["dialogs"].size(), 0u);
    EXPECT_EQ(Send(driver, R"({"cmd":"advance","seconds":5})")["ok"], false);

    // Space is back: the next action lands everything, the reply is a plain success, and the file says so.
    files.SetFaultInjector(nullptr);
    r = Send(driver, R"({"cmd":"advance","seconds":1})");
    EXPECT_EQ(r["ok"], true) << r.dump();
    EXPECT_FALSE(files.HasUnsaved());
    EXPECT_EQ(Send(driver, R"({"cmd":"look"})")["dialogs"][0]["message"],
              game().language().GetText("popup.saverecovered"));
    // Starting again drops what was held in memory, so the value below has to come from the file.
    Restart();
    EXPECT_FLOAT_EQ(game().prefs().GetFloat("VolumeMaster"), stored);
}

}  // namespace
}  // namespace ringcraft
