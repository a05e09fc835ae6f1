// The event allowance timer: how many events may still be created today, reset every morning at 06:00.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Scheduler.h"

namespace ringcraft {

class BankHandler;
class Preferences;

class TimeController {
  public:
    // Hour of the daily reset, and the span beyond which a reset lying ahead means the clock was set back.
    static constexpr int kResetHour = 6;
    static constexpr std::uint32_t kSetBackLimitSeconds = 93658;

    // Runs the start step and adds the per-frame step; `totalEvent` is the scene's daily allowance. Bought
    // events are paid to the bank.
    TimeController(Scheduler& scheduler, Preferences& prefs, BankHandler& bank, std::int32_t totalEvent = 30);
    ~TimeController();
    TimeController(const TimeController&) = delete;
    TimeController& operator=(const TimeController&) = delete;

    std::int32_t EventCountLeft = 5;
    std::string countDownText;
    std::int32_t totalEvent = 30;

    // Also run by the tutorial when a new game starts.
    void Start();
    // Per frame: resets the allowance when due, else refreshes the countdown and EventCountLeft.
    void Update();
    // The next reset becomes the next 06:00 to come (today's before six, else tomorrow's); today's
    // purchases are forgotten.
    void BonusClick();
    // The reset moment has passed, or lies 26 hours or more ahead.
    bool isBonusReady() const;
    void updateTimerText();
    // Buys two more events for today (the first time by watching an advertisement).
    void AddEventCount();
    // The price of the next purchase ("BuyCount" × 5000 the second time, × 25 000 later); 0 for the advert.
    std::int32_t NextPrice() const;

    // The next reset, in ticks of the local clock.
    std::uint64_t NextReset() const { return nextReset_; }
    // Whole seconds until the next reset, as the countdown reads them (wrapping when it has passed).
    std::int64_t SecondsLeft() const;

  private:
    void WriteResetTime();
    // Refreshes the countdown and EventCountLeft from the clock and the stored allowance.
    void Mirror();

    Scheduler& scheduler_;
    Preferences& prefs_;
    BankHandler& bank_;
    Scheduler::Id frameStep_ = 0;
    std::uint64_t nextReset_ = 0;
};

}  // namespace ringcraft
