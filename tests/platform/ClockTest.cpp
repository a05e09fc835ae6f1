// The system clock against the C library, and the manual clock's moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/Clock.h"

namespace ringcraft {
namespace {

// Sets TZ for one test and puts the old value back.
class ZoneGuard {
  public:
    explicit ZoneGuard(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ZoneGuard() {
        if (had_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    std::string old_;
    bool had_ = false;
};

TEST(ClockTest, SystemNowMatchesTheCLibrary) {
    SystemClock c;
    // time() reads the kernel's coarse clock, which lags the precise one by up to a tick and is cut to whole
    // seconds: at a second's edge it can read a full second behind. Two seconds of slack each way.
    Ticks before = kUnixEpochTicks + static_cast<Ticks>(std::time(nullptr) - 2) * kTicksPerSecond;
    Ticks now = c.UtcNowTicks();
    Ticks after = kUnixEpochTicks + static_cast<Ticks>(std::time(nullptr) + 2) * kTicksPerSecond;
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST(ClockTest, LocalOffsetFollowsTheZoneRulesAtTheGivenMoment) {
    ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    SystemClock c;
    // 2027-01-15 12:00 UTC (winter) and 2027-07-15 12:00 UTC (summer).
    Ticks winter = kUnixEpochTicks + 1800014400LL * kTicksPerSecond;
    Ticks summer = kUnixEpochTicks + 1815652800LL * kTicksPerSecond;
    EXPECT_EQ(c.LocalOffsetMinutes(winter), 60);
    EXPECT_EQ(c.LocalOffsetMinutes(summer), 120);
    // A moment before 1970 still works.
    EXPECT_EQ(c.LocalOffsetMinutes(kUnixEpochTicks - kTicksPerDay * 400 - 1), 60);

    ZoneGuard india("IST-5:30");
    EXPECT_EQ(c.LocalOffsetMinutes(winter), 330);
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    ManualClock c(kUnixEpochTicks, -300);
    EXPECT_EQ(c.UtcNowTicks(), kUnixEpochTicks);
    c.AdvanceSeconds(1.5);
    c.Advance(kTicksPerMinute);
    EXPECT_EQ(c.UtcNowTicks(), kUnixEpochTicks + 61 * kTicksPerSecond + kTicksPerSecond / 2);
    EXPECT_EQ(c.LocalOffsetMinutes(0), -300);
    c.SetOffsetMinutes(60);
    EXPECT_EQ(c.LocalOffsetMinutes(c.UtcNowTicks()), 60);
}

}  // namespace
}  // namespace ringcraft
