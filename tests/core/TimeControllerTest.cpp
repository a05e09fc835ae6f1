// The daily event allowance: the 06:00 reset, a clock set back, the countdown and buying extra events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/PlayerFixture.h"
#include "core/TimeController.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/AdHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

class TimeControllerTest : public testing::PlayerFixture {
  protected:
    TimeController& tc() { return game().allowance(); }
    Preferences& prefs() { return game().prefs(); }
    // The local moment (the test clock's offset is 0, so local and UTC ticks agree).
    static Ticks At(int day, int h, int m, int s) { return DateTime(2027, 1, day, h, m, s).Ticks(); }
    static std::string TicksText(int day, int h) { return std::to_string(At(day, h, 0, 0)); }
    const std::string& TopMessage() { return game().ui().DialogBox.Top()->Message.text; }
};

TEST_F(TimeControllerTest, FirstStartFillsTheAllowanceAndSetsTomorrowsReset) {
    EXPECT_EQ(prefs().GetInt("remainingEvents"), 30);
    EXPECT_EQ(prefs().GetString("EventResetTime"), TicksText(5, 6));

    // A restart keeps a reset already set and an allowance already spent.
    prefs().SetInt("remainingEvents", 4);
    clock().Set(At(4, 18, 0, 0));
    Restart();
    EXPECT_EQ(prefs().GetInt("remainingEvents"), 4);
    EXPECT_EQ(prefs().GetString("EventResetTime"), TicksText(5, 6));
    game().Advance(0.1);
    EXPECT_EQ(tc().EventCountLeft, 4);

    // A damaged reset time counts as missing: a fresh allowance and tomorrow's reset.
    prefs().SetString("EventResetTime", "soon");
    tc().Start();
    EXPECT_EQ(prefs().GetInt("remainingEvents"), 30);
    EXPECT_EQ(prefs().GetString("EventResetTime"), TicksText(5, 6));
}

TEST_F(TimeControllerTest, ResetsAtSixInTheMorning) {
    prefs().SetInt("remainingEvents", 0);
    prefs().SetInt("BuyCount", 2);

    clock().Set(At(5, 5, 59, 0));
    tc().Update();
    EXPECT_EQ(tc().countDownText, "0 h 01 m 00 s ");
    EXPECT_EQ(tc().EventCountLeft, 0);
    // The time dialog shows the same countdown.
    EXPECT_EQ(game().ui().DialogBox.TimeCountdownText(), "0 h 01 m 00 s ");

    // The frame loop crosses 06:00.
    clock().Set(At(5, 5, 59, 59));
    game().Advance(2);
    EXPECT_EQ(prefs().GetInt("remainingEvents"), 30);
    EXPECT_FALSE(prefs().HasKey("BuyCount"));
    EXPECT_EQ(prefs().GetString("EventResetTime"), TicksText(6, 6));
    EXPECT_EQ(tc().EventCountLeft, 30);
    EXPECT_EQ(tc().countDownText, "23 h 59 m 59 s ");
}

TEST_F(TimeControllerTest, ResetIsDueOnceThePassedOrTwentySixHoursAhead) {
    // The next reset is 2027-01-05 06:00; the clock is moved around it.
    struct Case {
        Ticks now;
        bool due;
    };
    const std::vector<Case> cases = {
        {At(5, 6, 0, 1), true},    // passed
        {At(5, 6, 0, 0), false},   // the very moment
        {At(4, 10, 0, 0), false},  // 20 h ahead
        {At(4, 4, 0, 1), false},   // just under 26 h ahead
        {At(4, 4, 0, 0), true},    // 26 h ahead: the clock was set back
        {At(3, 6, 0, 0), true},    // set back two days
    };
    for (const Case& c : cases) {
        clock().Set(c.now);
        EXPECT_EQ(tc().isBonusReady(), c.due) << DateTime(c.now).GeneralString();
    }

    // Set back two days, the allowance comes back at once and the next reset follows the new date.
    prefs().SetInt("remainingEvents", 1);
    clock().Set(At(2, 10, 0, 0));
    game().Advance(0.1);
    EXPECT_EQ(prefs().GetInt("remainingEvents"), 30);
    EXPECT_EQ(prefs().GetString("EventResetTime"), TicksText(3, 6));
}

// Started at any hour, the allowance counts down as events are made and the screens show it: from just
// after midnight the next reset is this morning's 06:00 (tomorrow's would lie more than 26 hours ahead and
// read as a clock set back, resetting on every frame).
TEST_F(TimeControllerTest, AllowanceCountsAndTheResetIsWrittenOnceAtEveryHour) {
    struct Case {
        int hour;
        int resetDay;
        const char* countdown;
    };
    for (const Case& c :
         std::vector<Case>{{1, 4, "5 h 00 m 00 s "}, {5, 4, "1 h 00 m 00 s "}, {12, 5, "18 h 00 m 00 s "}}) {
        SCOPED_TRACE(c.hour);
        game_.reset();
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        Platform p = testing::MakeTestPlatform(dataDir());
        p.manualClock()->Set(At(4, c.hour, 0, 0));
        game_ = std::make_unique<Game>(std::move(p), GameStart::Direct);
        ASSERT_TRUE(game().ok());

        EXPECT_EQ(prefs().GetString("EventResetTime"), TicksText(c.resetDay, 6));
        EXPECT_EQ(tc().EventCountLeft, 30);  // never the placeholder 5
        EXPECT_EQ(tc().countDownText, c.countdown);
        prefs().SetInt("remainingEvents", 29);  // a main event booked

        const auto written = game().files().Stats().filesWritten;
        game().Advance(60);
        EXPECT_EQ(prefs().GetInt("remainingEvents"), 29);
        EXPECT_EQ(tc().EventCountLeft, 29);
        EXPECT_FALSE(tc().isBonusReady());
        // A minute of frames writes the preferences once (the booking), not on every frame.
        EXPECT_LE(game().files().Stats().filesWritten - written, 2u);
    }
}

TEST_F(TimeControllerTest, CountdownText) {
    struct Case {
        Ticks now;
        const char* text;
    };
    const std::vector<Case> cases = {
        {At(4, 10, 0, 0), "20 h 00 m 00 s "},
        {At(5, 4, 58, 59), "1 h 01 m 01 s "},
        {At(5, 5, 59, 51), "0 h 00 m 09 s "},
    };
    for (const Case& c : cases) {
        clock().Set(c.now);
        tc().updateTimerText();
        EXPECT_EQ(tc().countDownText, c.text);
    }
    // Part of a second left is cut, never rounded up to "60 s".
    clock().Set(At(5, 5, 59, 0) + kTicksPerSecond / 10);
    tc().updateTimerText();
    EXPECT_EQ(tc().countDownText, "0 h 00 m 59 s ");
}

TEST_F(TimeControllerTest, ExtraEventsAdvertFirstThenFiveThenFiftyThousand) {
    AdHandler& ads = game().ui().ads();
    prefs().SetInt("remainingEvents", 0);
    Fund(60000);

    // The first extra allowance of the day is an advertisement worth no money.
    tc().AddEventCount();
    EXPECT_EQ(ads.Requests(), std::vector<std::int32_t>{0});
    EXPECT_EQ(pd().Cash(), 60000);
    EXPECT_EQ(prefs().GetInt("remainingEvents"), 0);

    struct Case {
        int buyCount;
        std::int32_t price;
    };
    for (const Case& c : std::vector<Case>{{1, 5000}, {2, 50000}}) {
        prefs().SetInt("BuyCount", c.buyCount);
        prefs().SetInt("remainingEvents", 0);
        const std::int32_t before = pd().Cash();
        EXPECT_EQ(tc().NextPrice(), c.price);
        tc().AddEventCount();
        EXPECT_EQ(before - pd().Cash(), c.price);
        EXPECT_EQ(prefs().GetInt("remainingEvents"), 2);
        EXPECT_EQ(prefs().GetInt("BuyCount"), c.buyCount + 1);
        EXPECT_EQ(TopMessage(), game().language().GetText("text.eventAdded"));
        game().ui().HideDialog();
    }
    EXPECT_EQ(pd().Cash(), 5000);

    // Three bought already: 75 000 is more than the bank holds.
    prefs().SetInt("remainingEvents", 0);
    tc().AddEventCount();
    EXPECT_EQ(pd().Cash(), 5000);
    EXPECT_EQ(prefs().GetInt("BuyCount"), 3);
    EXPECT_EQ(prefs().GetInt("remainingEvents"), 0);
    EXPECT_EQ(TopMessage(), game().language().GetText("popup.cannotafford01"));
    game().ui().DialogBox.Top()->ContinueButton.Press();
    EXPECT_TRUE(game().ui().DialogBox.createdPopups.empty());
}

}  // namespace
}  // namespace ringcraft
