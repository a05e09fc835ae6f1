// Wall clock: UTC now as 100-ns ticks since 0001-01-01, and the local offset. Nothing else reads system time.
#pragma once
#include <cstdint>

namespace ringcraft {

// 100-nanosecond ticks since 0001-01-01 00:00:00.
using Ticks = std::int64_t;
constexpr Ticks kTicksPerSecond = 10'000'000LL;
constexpr Ticks kTicksPerMinute = 60 * kTicksPerSecond;
constexpr Ticks kTicksPerHour = 60 * kTicksPerMinute;
constexpr Ticks kTicksPerDay = 24 * kTicksPerHour;
// Ticks between 0001-01-01 and the Unix epoch 1970-01-01.
constexpr Ticks kUnixEpochTicks = 621355968000000000LL;

class IClock {
  public:
    virtual ~IClock() = default;
    virtual Ticks UtcNowTicks() const = 0;
    // Local time minus UTC at the given UTC moment, in minutes.
    virtual int LocalOffsetMinutes(Ticks utcTicks) const = 0;
};

// The real system clock; the local offset comes from the C library's time zone rules.
class SystemClock final : public IClock {
  public:
    Ticks UtcNowTicks() const override;
    int LocalOffsetMinutes(Ticks utcTicks) const override;
};

// A clock that stands still until told to move; for tests and the automation driver.
class ManualClock final : public IClock {
  public:
    explicit ManualClock(Ticks utcNow = kUnixEpochTicks, int offsetMinutes = 0)
        : now_(utcNow), offset_(offsetMinutes) {}
    Ticks UtcNowTicks() const override { return now_; }
    int LocalOffsetMinutes(Ticks) const override { return offset_; }
    void Set(Ticks utcNow) { now_ = utcNow; }
    void Advance(Ticks delta) { now_ += delta; }
    void AdvanceSeconds(double seconds) { now_ += static_cast<Ticks>(seconds * kTicksPerSecond); }
    void SetOffsetMinutes(int m) { offset_ = m; }

  private:
    Ticks now_;
    int offset_;
};

}  // namespace ringcraft
