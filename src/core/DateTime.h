// Dates and spans as 100-ns tick counts since 0001-01-01, with the binary form and text forms the saves use.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace ringcraft {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A signed length of time in ticks. Arithmetic saturates at the int64 limits instead of wrapping.
class TimeSpan {
  public:
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Fractions are kept to the tick; values beyond the range saturate; NaN gives zero.
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    std::int64_t Ticks() const { return ticks_; }
    // Components, truncated toward zero and signed like the span (-1.5 h has Hours() == -1, Minutes() ==
    // -30).
    int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    int Hours() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks_ / 10'000) % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / 10'000; }

    TimeSpan Duration() const;
    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    auto operator<=>(const TimeSpan&) const = default;

  private:
    std::int64_t ticks_ = 0;
};

// A moment: ticks since 0001-01-01 00:00 plus whether it is local time, UTC or unspecified.
// Values are kept within 0001-01-01 .. 9999-12-31 23:59:59.9999999; arithmetic beyond that clamps.
// Comparisons look at the ticks only, not the kind.
class DateTime {
  public:
    static constexpr std::int64_t kMinTicks = 0;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999LL;

    constexpr DateTime() = default;
    // Ticks outside the range clamp.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Out-of-range fields clamp (month into 1..12, day into the month, hour 0..23, ...).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    // Nothing when any field is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(kMinTicks); }
    static DateTime MaxValue() { return DateTime(kMaxTicks); }

    // The process-wide clock (registered by the Game); without one the system clock is used.
    static void SetClock(const IClock* clock);
    static const IClock& Clock();
    static DateTime Now();     // local
    static DateTime UtcNow();  // UTC
    static DateTime Today();   // local midnight of today

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // Local: top bit set, low 62 bits the UTC ticks (wrapped into 62 bits when the offset takes them below
    // zero). Utc: bit 62 set with the ticks. Unspecified: the plain ticks.
    std::int64_t ToBinary() const;
    // The inverse of ToBinary; a Local value comes back as local time through the current offset.
    // Out-of-range ticks clamp.
    static DateTime FromBinary(std::int64_t data);

    // Unspecified counts as UTC for ToLocalTime and as local for ToUniversalTime, as the platform does.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / 10'000) % 1000); }
    ringcraft::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % kTicksPerDay); }

    // All of these clamp at the ends of the range and keep the kind.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // The day is cut to the new month's length (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = Add(-s); }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // Custom tokens: d dd ddd dddd, M MM MMM MMMM, yy yyyy, H HH, h hh, m mm, s ss, f ff fff, t tt (AM/PM);
    // 'quoted' or "quoted" literals and \x escapes; anything else is copied. Names are invariant English.
    std::string ToString(std::string_view format) const;
    // "MM/dd/yyyy HH:mm:ss" in the invariant culture (the stored "PlayDate" form).
    std::string GeneralString() const;
    std::string ToString() const { return GeneralString(); }

    // Reads text written with GeneralString (to the second). Nothing on any mismatch.
    static std::optional<DateTime> ParseGeneral(std::string_view text,
                                                DateTimeKind kind = DateTimeKind::Unspecified);
    // Reads text in the given custom format (the numeric tokens, tt and literals; no names). The whole text
    // must match and every field must be in range; otherwise nothing.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                              DateTimeKind kind = DateTimeKind::Unspecified);

  private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace ringcraft
