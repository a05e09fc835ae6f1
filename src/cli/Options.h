// Command-line options of ringcraft-cli.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace ringcraft {

struct CliOptions {
    PlatformOptions platform;
    bool help = false;
    int autoplayDays = 0;      // --autoplay DAYS: the built-in player instead of the driver
    bool autoplayLog = false;  // --autoplay-log: a line a game day
};

// Parses argv; nothing with *error set on a bad option or value.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string* error);

// The span of local times --clock accepts (and advance stays in).
inline constexpr const char* kClockEarliest = "0001-01-02T00:00:00";
inline constexpr const char* kClockLatest = "9998-12-31T23:59:59";
extern const Ticks kClockEarliestTicks;
extern const Ticks kClockLatestTicks;

// "2027-01-04T10:00:00" (local time at the given offset) as UTC ticks.
std::optional<Ticks> ParseClockArgument(const std::string& text, int utcOffsetMinutes);

const char* CliUsage();

}  // namespace ringcraft
