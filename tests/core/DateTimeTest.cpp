// DateTime and TimeSpan: calendar fields, the binary form under several offsets, text forms and parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace ringcraft {
namespace {

// Checks the calendar arithmetic, binary form, formatting and parsing of DateTime against a clock
// that moves when a test tells it to. The fixture registers its own ManualClock, set to 10:00 UTC
// on 4 January 2027, before each test and unregisters it afterwards. Current time and local offset
// both come from that clock, so results do not depend on the machine's time or zone. GoogleTest
// builds a fresh fixture for each test, so an offset or advance made in one does not carry into
// the next.
class DateTimeTest : public ::testing::Test {
  protected:
    void SetUp() override { DateTime::SetClock(&clock_); }
    // DateTime holds a pointer to clock_, which dies with the fixture, so the pointer has to be
    // dropped first.
    void TearDown() override { DateTime::SetClock(nullptr); }
    ManualClock clock_{DateTime(2027, 1, 4, 10, 0, 0).Ticks(), 0};
};

// The dates sit around the leap-year rules. 1 March 1900 is day 31 + 28 + 1 = 60 because 1900 is
// not a leap year, while in 2000 and 2024 day 60 is 29 February.
TEST_F(DateTimeTest, CalendarFields) {
    struct Case {
        int y, m, d;
        int dayOfYear;
        DayOfWeek dow;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 1, DayOfWeek::Monday},         {1900, 3, 1, 60, DayOfWeek::Thursday},
        {2000, 2, 29, 60, DayOfWeek::Tuesday},   {2024, 2, 29, 60, DayOfWeek::Thursday},
        {2024, 12, 31, 366, DayOfWeek::Tuesday}, {2027, 1, 4, 4, DayOfWeek::Monday},
        {9999, 12, 31, 365, DayOfWeek::Friday},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        auto dt = DateTime::FromParts(c.y, c.m, c.d, 13, 45, 30, 250);
        ASSERT_TRUE(dt);
        EXPECT_EQ(dt->Year(), c.y);
        EXPECT_EQ(dt->Month(), c.m);
        EXPECT_EQ(dt->Day(), c.d);
        EXPECT_EQ(dt->DayOfYear(), c.dayOfYear);
        EXPECT_EQ(dt->DayOfWeek(), c.dow);
        EXPECT_EQ(dt->Hour(), 13);
        EXPECT_EQ(dt->Minute(), 45);
        EXPECT_EQ(dt->Second(), 30);
        EXPECT_EQ(dt->Millisecond(), 250);
        EXPECT_EQ(dt->Date(), DateTime(c.y, c.m, c.d));
        // The TimeSpan arguments start with days, so the leading 0 is needed to make 13 the hours.
        EXPECT_EQ(dt->TimeOfDay(), TimeSpan(0, 13, 45, 30, 250));
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), kUnixEpochTicks);
    // A millisecond holds 10,000 ticks, so the last moment is 9,999 ticks past .999, one tick
    // before year 10000 begins.
    EXPECT_EQ(DateTime::MaxValue().Ticks(), DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999);
}

// There are two ways to build a date from parts. FromParts gives back nothing when a field is out
// of range, while the constructor pulls each field to the nearest valid value.
TEST_F(DateTimeTest, OutOfRangeFieldsAreRefusedOrClamped) {
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(2024, 4, 31));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1));
    // The day is clamped to the length of its month, so 31 February 2023 becomes the 28th.
    EXPECT_EQ(DateTime(2023, 2, 31), DateTime(2023, 2, 28));
    // Fields are clamped one by one with no carry: month 0 and day 0 become 1, hour -1 becomes 0,
    // and minute 99 becomes 59 rather than rolling into the next hour.
    EXPECT_EQ(DateTime(2023, 0, 0, -1, 99), DateTime(2023, 1, 1, 0, 59));

    // Arithmetic stops at the ends of the range instead of wrapping round.
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(INT64_MIN), DateTime::MinValue());
    // 1e300 days does not fit a 64-bit tick count, and converting such a double to an integer is
    // undefined in C++, so the amount has to be bounded before the conversion.
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime(-5), DateTime::MinValue());
}

TEST_F(DateTimeTest, ArithmeticAndSpans) {
    const DateTime d(2024, 1, 31, 22, 30, 0);
    // When the target month is shorter, the day drops to its last day and the time of day is kept:
    // 31 January plus one month gives 29 February in 2024, and plus thirteen gives 28 February
    // 2025.
    EXPECT_EQ(d.AddMonths(1), DateTime(2024, 2, 29, 22, 30, 0));
    EXPECT_EQ(d.AddMonths(13), DateTime(2025, 2, 28, 22, 30, 0));
    EXPECT_EQ(d.AddMonths(-2), DateTime(2023, 11, 30, 22, 30, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(d.AddHours(2), DateTime(2024, 2, 1, 0, 30, 0));
    EXPECT_EQ(d.AddMinutes(-90.5), DateTime(2024, 1, 31, 20, 59, 30));
    EXPECT_EQ(DateTime(2024, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2025, 1, 1));

    // The span crosses 29 February: 12 hours are left of the 28th, then 24 hours of the 29th, 36
    // in all.
    const TimeSpan span = DateTime(2024, 3, 1) - DateTime(2024, 2, 28, 12);
    EXPECT_EQ(span, TimeSpan(1, 12, 0, 0));
    EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 36.0);

    // The minutes add up to 1 h 30 min 1.002 s before the sign is flipped. Each component of a
    // negative span carries the minus sign, so code printing them separately has to handle it.
    const TimeSpan negative = -TimeSpan::FromMinutes(90.0 + 1.0 / 60 + 0.002 / 60);
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -30);
    EXPECT_EQ(negative.Seconds(), -1);
    EXPECT_EQ(negative.Milliseconds(), -2);
    EXPECT_EQ(negative.Duration(), -negative);
    EXPECT_LT(negative, TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::FromDays(2) + TimeSpan::FromHours(-12), TimeSpan::FromHours(36));
    // Adding spans also stops at the limit; plain signed overflow would be undefined behaviour.
    EXPECT_EQ(TimeSpan(INT64_MAX) + TimeSpan(1), TimeSpan(INT64_MAX));
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
}

// The top two bits of the binary form hold the kind and the low 62 bits hold ticks. Local times
// are stored as UTC, so the offset in force is taken off when writing and added back when reading.
TEST_F(DateTimeTest, BinaryFormRoundTripsUnderEachOffset) {
    for (int offset : {60, -300, 0}) {
        SCOPED_TRACE(offset);
        clock_.SetOffsetMinutes(offset);
        // The first moment carries ticks below a millisecond, which must survive. The other two
        // leave the calendar range once converted: 00:30 on the first day at +60 falls 30 minutes
        // before year 1 in UTC, and 20:00 on the last day at -300 falls at 01:00 in year 10000.
        for (const DateTime local :
             {DateTime(2027, 1, 4, 10, 15, 30, 123, DateTimeKind::Local).AddTicks(4567),
              DateTime(1, 1, 1, 0, 30, 0, 0, DateTimeKind::Local),
              DateTime(9999, 12, 31, 20, 0, 0, 0, DateTimeKind::Local)}) {
            const std::int64_t bin = local.ToBinary();
            const auto bits = static_cast<std::uint64_t>(bin);
            EXPECT_EQ(bits >> 62, 2u);  // top bit set, the UTC bit clear
            // The low 62 bits are the UTC ticks, wrapped when the moment falls before 0001-01-01 in UTC.
            std::int64_t utc = local.Ticks() - std::int64_t{offset} * kTicksPerMinute;
            if (utc < 0) utc += std::int64_t{1} << 62;
            EXPECT_EQ(bin & 0x3FFF'FFFF'FFFF'FFFFLL, utc);
            const DateTime back = DateTime::FromBinary(bin);
            // Comparing ticks shows that the two edge moments come back exactly, not clamped to
            // the ends of the range by way of UTC.
            EXPECT_EQ(back.Ticks(), local.Ticks());
            EXPECT_EQ(back.Kind(), DateTimeKind::Local);
        }
    }
    // Read on a device with another offset: the same moment, shown in the new local time.
    clock_.SetOffsetMinutes(60);
    // Noon at +60 is 11:00 UTC, which reads as 06:00 at -300. The expected value has no kind set,
    // so equality compares the ticks and ignores the kind.
    const std::int64_t bin = DateTime(2027, 6, 1, 12, 0, 0, 0, DateTimeKind::Local).ToBinary();
    clock_.SetOffsetMinutes(-300);
    EXPECT_EQ(DateTime::FromBinary(bin), DateTime(2027, 6, 1, 6, 0, 0));

    const DateTime utc(2027, 1, 4, 10, 0, 0, 0, DateTimeKind::Utc);
    // A UTC moment has 01 in the top two bits, against 10 for a local one.
    EXPECT_EQ(static_cast<std::uint64_t>(utc.ToBinary()) >> 62, 1u);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()), utc);
    const DateTime plain(2027, 1, 4);
    // With no kind set both bits are clear, so the binary form is simply the tick count.
    EXPECT_EQ(plain.ToBinary(), plain.Ticks());
    EXPECT_EQ(DateTime::FromBinary(plain.Ticks()).Kind(), DateTimeKind::Unspecified);
    // A damaged field never yields a moment outside the range.
    EXPECT_EQ(DateTime::FromBinary(0x3FFF'FFFF'FFFF'FFFFLL), DateTime::MaxValue());
}

// An offset of -300 minutes puts local time five hours behind UTC, and Now, Today and the
// conversions have to agree on it.
TEST_F(DateTimeTest, NowAndZonesFollowTheRegisteredClock) {
    clock_.SetOffsetMinutes(-300);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2027, 1, 4, 10, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2027, 1, 4, 5, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2027, 1, 4));
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
    // A moment without a kind is taken as UTC here, and moving it back five hours crosses midnight
    // into the previous day.
    EXPECT_EQ(DateTime(2027, 1, 4, 1, 0, 0).ToLocalTime(), DateTime(2027, 1, 3, 20, 0, 0));
    // The clock is asked on each call, so advancing it an hour moves Now() from 05:00 to 06:00
    // without registering it again.
    clock_.Advance(kTicksPerHour);
    EXPECT_EQ(DateTime::Now(), DateTime(2027, 1, 4, 6, 0, 0));
}

// Case and repetition choose the token: MM is the month and mm the minute, HH counts 24 hours and
// hh 12, and a doubled letter pads to two digits. Quotes or a backslash keep letters as plain
// text, and both midnight and noon show as 12 on the 12-hour clock.
TEST_F(DateTimeTest, FormatTokens) {
    const DateTime afternoon(2024, 3, 5, 14, 7, 9, 42);
    const DateTime midnight(2024, 12, 25, 0, 5, 0);
    const DateTime noon(2024, 12, 25, 12, 0, 0);
    struct Case {
        DateTime dt;
        const char* format;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {afternoon, "dd/MM/yyyy", "05/03/2024"},
        {afternoon, "d-M-yy", "5-3-24"},
        {afternoon, "yyyy/MM/dd", "2024/03/05"},
        {afternoon, "hh:mm tt", "02:07 PM"},
        {afternoon, "h:m:s", "2:7:9"},
        {afternoon, "HH:mm:ss.fff", "14:07:09.042"},
        {afternoon, "yyyyMMdd-HHmmss", "20240305-140709"},
        {afternoon, "yyyy-MM-dd'T'HH:mm:ss", "2024-03-05T14:07:09"},
        {afternoon, "\"Day\" d \\o\\f MMMM, ddd", "Day 5 of March, Tue"},
        {midnight, "hh:mm tt", "12:05 AM"},
        {midnight, "H:mm", "0:05"},
        {noon, "h tt", "12 PM"},
        {DateTime(7, 1, 1), "yyyy yy", "0007 07"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.dt.ToString(c.format), c.expected) << c.format;
    // The general form puts the month first, so 5 March is 03/05.
    EXPECT_EQ(afternoon.GeneralString(), "03/05/2024 14:07:09");
}

TEST_F(DateTimeTest, GeneralStringReadsBackExactly) {
    // The samples are whole seconds because the general form has no fraction; anything finer would
    // be lost in the text.
    for (const DateTime dt : {DateTime(2024, 2, 29, 23, 59, 59), DateTime(1, 1, 1),
                              DateTime(9999, 12, 31, 23, 59, 59), DateTime(2027, 1, 4, 6, 0, 0)}) {
        auto back = DateTime::ParseGeneral(dt.GeneralString());
        ASSERT_TRUE(back) << dt.GeneralString();
        EXPECT_EQ(*back, dt);
        EXPECT_EQ(back->GeneralString(), dt.GeneralString());
    }
    // The text says nothing about the kind, so the caller has to supply it when parsing.
    EXPECT_EQ(DateTime::ParseGeneral("01/04/2027 10:00:00", DateTimeKind::Local)->Kind(),
              DateTimeKind::Local);
}

// Parsing is strict: digit counts, separators, ranges and the end of the text must all fit, and a
// mismatch gives an empty result instead of a nearby date.
TEST_F(DateTimeTest, ParsingRefusesWhatDoesNotMatch) {
    const std::vector<const char*> general = {
        "",
        "02/30/2024 10:00:00",   // no such day
        "13/01/2024 10:00:00",   // month 13
        "01/04/2027 24:00:00",   // hour 24
        "1/4/2027 10:00:00",     // two digits wanted
        "01/04/2027 10:00:00x",  // trailing text
        "01-04-2027 10:00:00",   // wrong separator
        "01/04/2027 10:00",
    };
    for (const char* text : general) EXPECT_FALSE(DateTime::ParseGeneral(text)) << text;

    EXPECT_EQ(DateTime::ParseExact("5-3-24", "d-M-yy"), DateTime(2024, 3, 5));
    // A two-digit year picks its century: 95 becomes 1995, while 24 above becomes 2024.
    EXPECT_EQ(DateTime::ParseExact("5-3-95", "d-M-yy"), DateTime(1995, 3, 5));
    // Date parts the format does not mention default to 1 January of year 1, and 12 AM is hour 0.
    EXPECT_EQ(DateTime::ParseExact("12:30 AM", "hh:mm tt"), DateTime(1, 1, 1, 0, 30));
    EXPECT_EQ(DateTime::ParseExact("2024-03-05T14:07:09", "yyyy-MM-dd'T'HH:mm:ss"),
              DateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(DateTime::ParseExact("14:07:09.042", "HH:mm:ss.fff"), DateTime(1, 1, 1, 14, 7, 9, 42));
    // Hour 13 is refused by the 12-hour token. The next line fails for another reason: 14 is a
    // valid 24-hour value but contradicts AM.
    EXPECT_FALSE(DateTime::ParseExact("13:30 PM", "hh:mm tt"));
    EXPECT_FALSE(DateTime::ParseExact("14:30 AM", "HH:mm tt"));
    EXPECT_FALSE(DateTime::ParseExact("10:30 XM", "hh:mm tt"));
    // The text runs out before the final x that the format still requires.
    EXPECT_FALSE(DateTime::ParseExact("2024T", "yyyy'T'x"));
}

}  // namespace
}  // namespace ringcraft
