// The system clock: UTC ticks from std::chrono, the local offset from the C library's zone rules.
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace ringcraft {

Ticks SystemClock::UtcNowTicks() const {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    auto sinceEpoch = std::chrono::duration_cast<Tick>(std::chrono::system_clock::now().time_since_epoch());
    return kUnixEpochTicks + sinceEpoch.count();
}

int SystemClock::LocalOffsetMinutes(Ticks utcTicks) const {
    Ticks unixTicks = utcTicks - kUnixEpochTicks;
    // Floor division, so moments before 1970 fall in the right second.
    Ticks seconds = unixTicks / kTicksPerSecond;
    if (unixTicks % kTicksPerSecond < 0) --seconds;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace ringcraft
