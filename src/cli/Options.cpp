// Command-line options of ringcraft-cli.
#include "cli/Options.h"

#include <charconv>
#include <cstdio>

#include "platform/HttpClient.h"

namespace ringcraft {

namespace {

// Takes the text only when all of it is one number: "12x" stops early, while an empty text, a
// leading space or plus sign, and a value too large for the type are refused by from_chars. Use
// out only after a true result.
bool ParseInt64(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // Days before each month in a year without a leap day. The month is used as an index
    // unchecked, so callers must have tested it to be 1 to 12.
    static const int cum[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    long long yy = y - 1;
    // Leap days of the finished years come from the divisions; this year's is added below, from
    // March on. For 2000-03-01, yy is 1999: 729635 + 499 - 19 + 4 + 59 + 0 = 730178, and the leap
    // day makes it 730179.
    long long days = yy * 365 + yy / 4 - yy / 100 + yy / 400 + cum[m - 1] + (d - 1);
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (leap && m > 2) ++days;
    return days;
}

}  // namespace

// These two must agree with the texts kClockEarliest and kClockLatest in the header, which the
// error messages show. The first is one whole day of ticks, the second the midnight after
// 9998-12-31 less one second.
const Ticks kClockEarliestTicks = DaysFromCivil(1, 1, 2) * kTicksPerDay;
const Ticks kClockLatestTicks = (DaysFromCivil(9998, 12, 31) + 1) * kTicksPerDay - kTicksPerSecond;

std::optional<Ticks> ParseClockArgument(const std::string& text, int utcOffsetMinutes) {
    int y, mo, d, h, mi, s;
    char tail;
    // The field widths in the format are only upper limits, so the length test is what refuses
    // short forms such as "2027-1-4T1:0:0". The final %c catches text after the seconds: it would
    // make the count 7 instead of 6.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    static const int len[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table. February passes with 29 days here, and the
    // leap test below then refuses a date such as 2100-02-29.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > len[mo - 1] || h > 23 || mi > 59 || s > 59 ||
        h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return std::nullopt;
    Ticks local = (DaysFromCivil(y, mo, d) * 86400LL + h * 3600LL + mi * 60LL + s) * kTicksPerSecond;
    // Local time is ahead of UTC for a positive offset: 10:00 at 120 minutes gives 08:00. Very
    // early dates can come out negative here; ParseCliOptions applies the range afterwards.
    return local - static_cast<Ticks>(utcOffsetMinutes) * kTicksPerMinute;
}

// Parsing stops at the first bad argument, and error is written without a null test. A repeated
// option overrides the earlier one. --help only sets a flag, so a bad option after it still fails.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string* error) {
    CliOptions o;
    std::string clockText;
    // Moves the caller's index on, so the value is not read as an option in the next round.
    // Whatever follows is taken, even text that starts with dashes.
    auto need = [&](std::size_t& i, const std::string& name) -> const std::string* {
        if (i + 1 >= args.size()) {
            *error = name + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.platform.dataDir = *v;
        } else if (a == "--content") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.platform.contentDir = *v;
        } else if (a == "--seed") {
            auto v = need(i, a);
            long long n;
            if (!v) return std::nullopt;
            // Negative numbers must be refused before the cast, which would turn -1 into a huge
            // seed.
            if (!ParseInt64(*v, n) || n < 0) {
                *error = "--seed needs a whole number of 0 or more";
                return std::nullopt;
            }
            o.platform.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--clock") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            // Kept as text until the loop ends, because --utc-offset may come later and changes
            // the UTC time it stands for.
            clockText = *v;
        } else if (a == "--utc-offset") {
            auto v = need(i, a);
            long long n;
            if (!v) return std::nullopt;
            if (!ParseInt64(*v, n) || n < -14 * 60 || n > 14 * 60) {
                *error = "--utc-offset needs minutes between -840 and 840";
                return std::nullopt;
            }
            o.platform.utcOffsetMinutes = static_cast<int>(n);
        } else if (a == "--autoplay") {
            auto v = need(i, a);
            long long n;
            if (!v) return std::nullopt;
            // Zero is refused because main takes autoplayDays of 0 to mean that the driver runs
            // instead.
            if (!ParseInt64(*v, n) || n < 1 || n > 3650) {
                *error = "--autoplay needs a number of game days between 1 and 3650";
                return std::nullopt;
            }
            o.autoplayDays = static_cast<int>(n);
        } else if (a == "--autoplay-log") {
            o.autoplayLog = true;
        } else if (a == "--memory-files") {
            o.platform.memoryFiles = true;
        } else if (a == "--cloud") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            std::string why;
            if (!IsAcceptableServiceUrl(*v, &why)) {
                *error = "--cloud: " + why;
                return std::nullopt;
            }
            o.platform.cloudUrl = *v;
        } else {
            *error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (!clockText.empty()) {
        auto t = ParseClockArgument(clockText, o.platform.utcOffsetMinutes);
        if (!t) {
            *error = "--clock needs a local time like 2027-01-04T10:00:00";
            return std::nullopt;
        }
        // The game's dates end at 0001-01-01 and 9999-12-31: a day of room before (yesterday, offsets) and
        // a year after (advance) keep every date the game works out inside them.
        const Ticks local = *t + static_cast<Ticks>(o.platform.utcOffsetMinutes) * kTicksPerMinute;
        if (local < kClockEarliestTicks || local > kClockLatestTicks) {
            *error = "--clock " + clockText +
                     " is outside what the game's clock can show: give a time between " + kClockEarliest +
                     " and " + kClockLatest;
            return std::nullopt;
        }
        // Set only once the time has passed the checks; the advance command is refused without a
        // manual clock.
        o.platform.manualClock = true;
        o.platform.manualClockUtc = *t;
    }
    return o;
}

const char* CliUsage() {
    return "usage: ringcraft-cli [--data-dir DIR] [--content DIR] [--seed N] [--clock 2027-01-04T10:00:00]\n"
           "                     [--utc-offset MIN] [--autoplay DAYS [--autoplay-log]] [--memory-files]\n"
           "                     [--cloud URL]   (https://, or http:// on this machine only)\n"
           "Reads one JSON command per line on stdin and answers one JSON object per line on stdout.\n"
           "Commands: look, press, type, set, advance, record, prefs, quit (see docs/screens.md).\n"
           "--autoplay DAYS lets the built-in player play DAYS game days and prints a JSON summary;\n"
           "--memory-files keeps the save files in memory (nothing is written to the data folder).\n";
}

}  // namespace ringcraft
