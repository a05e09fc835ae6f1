// Calendar arithmetic, the binary form, and the custom text forms of DateTime and TimeSpan.
#include "core/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

namespace ringcraft {

namespace {

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kTicksPerMs = 10'000;
// Binary form: bit 63 marks local time, bit 62 UTC; the low 62 bits hold the ticks.
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t kUtcMask = 0x4000'0000'0000'0000ULL;
constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFLL;
// One past kTicksMask, that is 2^62. ToBinary adds it to a negative tick count to fit the low 62
// bits, and FromBinary subtracts it again.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;

// Days of the year before each month. The thirteenth entry is the year's length, so table[m] -
// table[m - 1] gives the length of month m for December too.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
// Indexed by the DayOfWeek value, so the order must keep Sunday at 0.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// The tick constructor passes through here, so arithmetic that runs past either end of the
// calendar stops at that end.
std::int64_t ClampTicks(std::int64_t t) {
    return t < DateTime::kMinTicks ? DateTime::kMinTicks
                                   : (t > DateTime::kMaxTicks ? DateTime::kMaxTicks : t);
}

std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // Addition can overflow only when both operands have the same sign, so the sign of b alone
    // tells which end was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kI64Max : kI64Min;
    return r;
}

// A double count of units as ticks, rounded to the nearest tick; saturates, NaN gives 0.
std::int64_t ToTicks(double value, double ticksPerUnit) {
    double t = value * ticksPerUnit;
    // NaN fails both comparisons below and would otherwise reach llround, whose result is then
    // unspecified.
    if (std::isnan(t)) return 0;
    // The bound sits just under the int64 limit of about 9.22e18, so the rounding below gets a
    // value that fits.
    if (t >= 9.2e18) return kI64Max;
    if (t <= -9.2e18) return kI64Min;
    return static_cast<std::int64_t>(std::llround(t));
}

// Days from 0001-01-01 to 1 January of `year`. For 2001, y is 2000 and the sum is 730000 + 500 -
// 20 + 5 = 730485.
std::int64_t DaysToYear(int year) {
    std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Does no range check: month indexes the table directly, so callers must clamp or validate first.
// 1 March 2024 adds table[2] = 60 days to the start of its year.
std::int64_t DateToTicks(int year, int month, int day) {
    const auto& table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    std::int64_t days = DaysToYear(year) + table[month - 1] + day - 1;
    return days * kTicksPerDay;
}

struct Ymd {
    int year, month, day, dayOfYear;
};

// Peels off whole 400-, 100-, 4- and 1-year cycles in turn, leaving in n the zero-based day of the
// year. Expects non-negative ticks.
Ymd SplitDate(std::int64_t ticks) {
    std::int64_t n = ticks / kTicksPerDay;
    std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    // A 400-year cycle is one day longer than four centuries of 36524 days, so its last day
    // divides to 4 and must stay in the fourth century. 31 December 2000 leaves n = 146096, which
    // gives 4 here.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    // Same correction for the leap day that ends a 4-year cycle. For 31 December 2000 n is 1460,
    // so y1 goes from 4 to 3 and n ends at 365, day 366 of the year.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    Ymd r{};
    r.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    r.dayOfYear = static_cast<int>(n) + 1;
    const auto& table = DateTime::IsLeapYear(r.year) ? kDaysToMonth366 : kDaysToMonth365;
    // Stops at the first month whose end lies beyond n. In a leap year n = 59 passes 31 but not
    // 60, giving month 2 and day 59 - 31 + 1 = 29.
    int m = 1;
    while (m < 12 && n >= table[m]) ++m;
    r.month = m;
    r.day = static_cast<int>(n - table[m - 1]) + 1;
    return r;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The offset is looked up by UTC moment and is added to UTC to get local time. Callers holding
// local ticks must first estimate the UTC moment. Clamping keeps out-of-range estimates from
// reaching the clock.
std::int64_t OffsetTicks(std::int64_t utcTicks) {
    return static_cast<std::int64_t>(DateTime::Clock().LocalOffsetMinutes(ClampTicks(utcTicks))) *
           kTicksPerMinute;
}

// Built on first use, so it is ready even when a DateTime is needed during static initialisation.
SystemClock& FallbackClock() {
    static SystemClock clock;
    return clock;
}

// Null selects FallbackClock.
std::atomic<const IClock*> gClock{nullptr};

// Width is a minimum: longer numbers are not cut, so Pad(2024, 3) gives "2024".
std::string Pad(int value, int width) { return fmt::format("{:0{}d}", value, width); }

// Length of the run of equal characters at i, which must be inside f. The result is then at least
// 1, so the format loops that step by it move forward.
int RepeatCount(std::string_view f, size_t i) {
    size_t j = i;
    while (j < f.size() && f[j] == f[i]) ++j;
    return static_cast<int>(j - i);
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Computed in int64 from int inputs: cannot overflow (max ~2.1e9 days * 8.64e11 ticks needs care).
    long double t = static_cast<long double>(days) * kTicksPerDay +
                    static_cast<long double>(hours) * kTicksPerHour +
                    static_cast<long double>(minutes) * kTicksPerMinute +
                    static_cast<long double>(seconds) * kTicksPerSecond +
                    static_cast<long double>(milliseconds) * kTicksPerMs;
    // Saturates before the cast, since converting an out-of-range floating value to an integer is
    // undefined. The largest int day count is about 1.86e21 ticks, far beyond int64.
    ticks_ = t >= 9.2e18L ? kI64Max : (t <= -9.2e18L ? kI64Min : static_cast<std::int64_t>(t));
}

// These factories keep fractions down to the nearest tick: 1.5 ms becomes 15,000 ticks.
TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(ToTicks(ms, kTicksPerMs)); }
TimeSpan TimeSpan::FromSeconds(double s) { return TimeSpan(ToTicks(s, kTicksPerSecond)); }
TimeSpan TimeSpan::FromMinutes(double m) { return TimeSpan(ToTicks(m, kTicksPerMinute)); }
TimeSpan TimeSpan::FromHours(double h) { return TimeSpan(ToTicks(h, kTicksPerHour)); }
TimeSpan TimeSpan::FromDays(double d) { return TimeSpan(ToTicks(d, kTicksPerDay)); }

TimeSpan TimeSpan::Duration() const { return ticks_ < 0 ? -*this : *this; }
// The lowest int64 has no positive counterpart, so it saturates; Duration relies on this.
TimeSpan TimeSpan::operator-() const { return TimeSpan(ticks_ == kI64Min ? kI64Max : -ticks_); }
TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(SatAdd(ticks_, o.ticks_)); }
TimeSpan TimeSpan::operator-(TimeSpan o) const { return *this + (-o); }

// ---- DateTime: construction and clock ----

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ClampTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // Out-of-range parts are pulled to the nearest valid value, not carried over: hour 24 becomes
    // 23. Year and month must be clamped before the day, whose limit depends on them, so 31
    // February 2023 becomes the 28th.
    year = Clamp(year, 1, 9999);
    month = Clamp(month, 1, 12);
    day = Clamp(day, 1, DaysInMonth(year, month));
    ticks_ = DateToTicks(year, month, day) + Clamp(hour, 0, 23) * kTicksPerHour +
             Clamp(minute, 0, 59) * kTicksPerMinute + Clamp(second, 0, 59) * kTicksPerSecond +
             Clamp(millisecond, 0, 999) * kTicksPerMs;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // Refuses what the constructor would clamp. The month test must come before DaysInMonth, which
    // gives 0 for an invalid month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    return DateTime(year, month, day, hour, minute, second, millisecond, kind);
}

// Keeps the bare pointer without taking ownership, so the clock must outlive its use here. Passing
// null brings back the fallback clock.
void DateTime::SetClock(const IClock* clock) { gClock.store(clock); }

const IClock& DateTime::Clock() {
    const IClock* c = gClock.load();
    return c ? *c : FallbackClock();
}

DateTime DateTime::UtcNow() { return DateTime(Clock().UtcNowTicks(), DateTimeKind::Utc); }
// Goes through UtcNow so that one clock supplies both the moment and the offset.
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    // Guards the table index below.
    if (month < 1 || month > 12) return 0;
    const auto& table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

// ---- binary form and zones ----

std::int64_t DateTime::ToBinary() const {
    switch (kind_) {
        // A local time is stored as its UTC moment. The inner lookup estimates that moment and the
        // outer one takes the offset in force there.
        case DateTimeKind::Local: {
            // Unclamped: a local moment just after 0001-01-01 can fall before it in UTC; it is kept as a
            // 62-bit wrap, which FromBinary undoes.
            std::int64_t raw = ticks_ - OffsetTicks(ticks_ - OffsetTicks(ticks_));
            // With an offset of +2 hours, local 0001-01-01 01:00 is one hour before the range: raw
            // is -36,000,000,000 and is stored as 2^62 minus that hour.
            if (raw < 0) raw += kTicksCeiling;
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(raw) | kLocalMask);
        }
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kUtcMask);
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

DateTime DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = data & kTicksMask;
    // Tested before the UTC bit, so data carrying both flags is read as local.
    if (bits & kLocalMask) {
        // Values within a day of 2^62 are wrapped negatives. Real dates cannot be mistaken for
        // them, as year 9999 ends near 3.16e18 ticks and 2^62 is about 4.61e18.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        // Uses the current clock's offset, so the same data can show another local time in another
        // zone while meaning the same moment.
        return DateTime(SatAdd(ticks, OffsetTicks(ticks)), DateTimeKind::Local);
    }
    return DateTime(ticks, (bits & kUtcMask) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

DateTime DateTime::ToLocalTime() const {
    // An Unspecified time is taken as UTC here, but as local in ToUniversalTime, so the two calls
    // do not undo each other for that kind.
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(SatAdd(ticks_, OffsetTicks(ticks_)), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset belongs to the UTC moment; a second look settles moments near an offset change.
    std::int64_t guess = ticks_ - OffsetTicks(ticks_);
    // Take a zone moving from +1 to +2 at 01:00 UTC. For local 01:30 that day the first lookup
    // finds +2 and guesses 23:30; the second finds +1 there and gives the correct 00:30.
    return DateTime(ticks_ - OffsetTicks(guess), DateTimeKind::Utc);
}

// ---- fields and arithmetic ----

int DateTime::Year() const { return SplitDate(ticks_).year; }
// Each of these accessors repeats the whole split, so code needing several fields should call
// SplitDate once, as ToString does.
int DateTime::Month() const { return SplitDate(ticks_).month; }
int DateTime::Day() const { return SplitDate(ticks_).day; }
int DateTime::DayOfYear() const { return SplitDate(ticks_).dayOfYear; }
// 0001-01-01 was a Monday.
ringcraft::DayOfWeek DateTime::DayOfWeek() const {
    // Day 0 maps to 1, Monday, and day 6 to 7 % 7 = 0, Sunday.
    return static_cast<ringcraft::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
// SatAdd prevents integer overflow, then the constructor clamps to the calendar. The kind is kept.
DateTime DateTime::AddTicks(std::int64_t t) const { return DateTime(SatAdd(ticks_, t), kind_); }
DateTime DateTime::AddMilliseconds(double v) const { return AddTicks(ToTicks(v, kTicksPerMs)); }
DateTime DateTime::AddSeconds(double v) const { return AddTicks(ToTicks(v, kTicksPerSecond)); }
DateTime DateTime::AddMinutes(double v) const { return AddTicks(ToTicks(v, kTicksPerMinute)); }
DateTime DateTime::AddHours(double v) const { return AddTicks(ToTicks(v, kTicksPerHour)); }
// A day is a fixed 24 hours of ticks; changes of the local offset are not considered.
DateTime DateTime::AddDays(double v) const { return AddTicks(ToTicks(v, kTicksPerDay)); }

DateTime DateTime::AddMonths(int months) const {
    Ymd d = SplitDate(ticks_);
    // Counts months from year 0, so January of year 1 is 12, the lower limit below. The int64 sum
    // leaves room for extreme `months` values.
    std::int64_t total = static_cast<std::int64_t>(d.year) * 12 + (d.month - 1) + months;
    if (total < 12) return DateTime(kMinTicks, kind_);
    if (total > 9999LL * 12 + 11) return DateTime(kMaxTicks, kind_);
    int year = static_cast<int>(total / 12);
    int month = static_cast<int>(total % 12) + 1;
    // A day missing from the target month becomes its last day: 31 January 2024 plus one month is
    // 29 February. Going back a month then gives 29 January, not the 31st.
    int day = std::min(d.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // Keeps years * 12 inside int. Results do not change, since 10000 years already leaves the
    // calendar from any date.
    if (years > 10000) years = 10000;
    if (years < -10000) years = -10000;
    return AddMonths(years * 12);
}

// ---- text ----

std::string DateTime::ToString(std::string_view f) const {
    // Splits the date once, then walks the format by runs of equal letters, the run length
    // choosing the form. "dd MMM yyyy" on 5 March 2024 gives "05 Mar 2024".
    const Ymd d = SplitDate(ticks_);
    const int hour = Hour();
    std::string out;
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        const int n = RepeatCount(f, i);
        switch (c) {
            case 'd':
                if (n == 1)
                    out += std::to_string(d.day);
                else if (n == 2)
                    out += Pad(d.day, 2);
                else {
                    std::string name = kDayNames[static_cast<int>(DayOfWeek())];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                i += n;
                continue;
            case 'M':
                if (n <= 2)
                    out += Pad(d.month, n);
                else {
                    std::string name = kMonthNames[d.month - 1];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                i += n;
                continue;
            case 'y':
                // One or two letters print the year within its century: 2005 is "5" for y and "05"
                // for yy.
                out += n <= 2 ? Pad(d.year % 100, n) : Pad(d.year, n);
                i += n;
                continue;
            case 'H':
                out += Pad(hour, std::min(n, 2));
                i += n;
                continue;
            case 'h':
                // Midnight and noon both show as 12, and 13 shows as 1.
                out += Pad(hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2));
                i += n;
                continue;
            case 'm':
                out += Pad(Minute(), std::min(n, 2));
                i += n;
                continue;
            case 's':
                out += Pad(Second(), std::min(n, 2));
                i += n;
                continue;
            case 'f': {
                int digits = std::min(n, 7);
                std::int64_t frac = ticks_ % kTicksPerSecond;
                // Drops surplus digits without rounding, so 0.9996 s under "fff" prints 999.
                for (int k = digits; k < 7; ++k) frac /= 10;
                out += fmt::format("{:0{}d}", frac, digits);
                i += n;
                continue;
            }
            case 't': {
                const char* ampm = hour < 12 ? "AM" : "PM";
                out += n == 1 ? std::string(1, ampm[0]) : std::string(ampm);
                i += n;
                continue;
            }
            case '\'':
            case '"': {
                size_t end = f.find(c, i + 1);
                // An unclosed quote takes the rest of the format as literal text.
                if (end == std::string_view::npos) end = f.size();
                out.append(f.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 < f.size()) out += f[i + 1];
                i += 2;
                continue;
            case '%':  // marks a lone token ("%d"); prints nothing itself
                ++i;
                continue;
            default:
                out += c;
                ++i;
        }
    }
    return out;
}

// Drops the fraction of a second and the kind, so ParseGeneral must be told the kind. Both need
// the same format string to round-trip.
std::string DateTime::GeneralString() const { return ToString("MM/dd/yyyy HH:mm:ss"); }

std::optional<DateTime> DateTime::ParseGeneral(std::string_view text, DateTimeKind kind) {
    return ParseExact(text, "MM/dd/yyyy HH:mm:ss", kind);
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view f, DateTimeKind kind) {
    // Fields absent from the format keep these defaults, so a time-only format yields a moment on
    // 0001-01-01. The -1 in hour12 and pm means not seen.
    int year = 1, month = 1, day = 1, hour = 0, hour12 = -1, minute = 0, second = 0;
    std::int64_t fraction = 0;
    int pm = -1;
    size_t p = 0;
    // Reads between minDigits and maxDigits digits.
    auto number = [&](int minDigits, int maxDigits, int& out) {
        // Greedy: a "d" token facing "12" takes both digits. With too few digits it reports
        // failure, though p and out have already changed.
        int got = 0, v = 0;
        while (got < maxDigits && p < text.size() && text[p] >= '0' && text[p] <= '9') {
            v = v * 10 + (text[p] - '0');
            ++p;
            ++got;
        }
        out = v;
        return got >= minDigits;
    };
    auto literal = [&](char c) {
        if (p >= text.size() || text[p] != c) return false;
        ++p;
        return true;
    };
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        const int n = RepeatCount(f, i);
        bool ok = true;
        switch (c) {
            case 'd':
                // Day and month names are not parsed; three or more letters make the parse fail.
                ok = n <= 2 && number(n, 2, day);
                break;
            case 'M':
                ok = n <= 2 && number(n, 2, month);
                break;
            case 'y':
                if (n <= 2) {
                    ok = number(n, 2, year);
                    year += year < 30 ? 2000 : 1900;  // two-digit years: 00-29 are this century
                } else {
                    // Takes exactly n digits, so "yyyy" refuses a three-digit year.
                    ok = number(n, n, year);
                }
                break;
            case 'H':
                ok = number(std::min(n, 2), 2, hour);
                break;
            case 'h':
                ok = number(std::min(n, 2), 2, hour12);
                break;
            case 'm':
                ok = number(std::min(n, 2), 2, minute);
                break;
            case 's':
                ok = number(std::min(n, 2), 2, second);
                break;
            case 'f': {
                // A tick is the seventh decimal of a second, so finer fractions cannot be held.
                if (n > 7) return std::nullopt;
                int v = 0;
                ok = number(n, n, v);
                fraction = v;
                // Scales the digits to ticks: "250" under "fff" becomes 2,500,000.
                for (int k = n; k < 7; ++k) fraction *= 10;
                break;
            }
            case 't': {
                std::string_view want = n == 1 ? text.substr(p, 1) : text.substr(p, 2);
                if (want == "AM" || want == "A")
                    pm = 0;
                else if (want == "PM" || want == "P")
                    pm = 1;
                else
                    return std::nullopt;
                // A two-letter token needs the full marker, so a lone "A" at the end of the text
                // fails.
                if (n >= 2 && want.size() != 2) return std::nullopt;
                p += want.size();
                break;
            }
            case '\'':
            case '"': {
                size_t end = f.find(c, i + 1);
                if (end == std::string_view::npos) end = f.size();
                std::string_view lit = f.substr(i + 1, end - i - 1);
                if (text.substr(p, lit.size()) != lit) return std::nullopt;
                p += lit.size();
                // Jumps past the closing quote and skips the shared step at the loop's end, which
                // counts only a run of equal letters.
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 < f.size() && !literal(f[i + 1])) return std::nullopt;
                i += 2;
                continue;
            case '%':
                ++i;
                continue;
            default:
                ok = literal(c);
                i += 1;
                if (!ok) return std::nullopt;
                continue;
        }
        if (!ok) return std::nullopt;
        i += n;
    }
    // Text left over after the format is used up makes the parse fail.
    if (p != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        // The remainder turns 12 into 0, so 12 AM is hour 0 and 12 PM is hour 12. Without a marker
        // the hour counts as AM, and it replaces a value read by H.
        hour = hour12 % 12 + (pm == 1 ? 12 : 0);
    } else if (pm == 1 && hour < 12) {
        return std::nullopt;  // "13 AM" style contradictions are refused; "08 PM" with H likewise
    } else if (pm == 0 && hour >= 12) {
        return std::nullopt;
    }
    // Catches impossible dates such as 30 February, which the digit checks let through.
    auto r = FromParts(year, month, day, hour, minute, second, 0, kind);
    if (!r) return std::nullopt;
    // Added separately because FromParts takes whole milliseconds and would lose the finer digits.
    return r->AddTicks(fraction);
}

}  // namespace ringcraft
