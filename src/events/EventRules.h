// The timetable rules of an event: bringing it forward for a fee, and whether it may still take undercards.
#pragma once
#include <cstdint>

#include "core/DateTime.h"

namespace ringcraft {

class BankHandler;
class PlayerData;
class UpcomingEvents;

class EventRules {
  public:
    // What one skip costs, and the most undercards an event holds.
    static constexpr std::int32_t kSkipCost = 1500;
    static constexpr int kMaxUndercards = 5;
    // A skip needs more time left than this; undercards need more than the second; a skip that lands
    // closer than the third warns the player.
    static constexpr int kSkipLimitMinutes = 6;
    static constexpr int kUndercardLimitMinutes = 5;
    static constexpr int kEarlyWarningMinutes = 1;
    // Far-off events come 14 minutes forward; those 15 minutes away or less come to 3 seconds from now.
    static constexpr int kSkipStepMinutes = 14;
    static constexpr int kSkipToNowMinutes = 15;
    static constexpr int kLeadSeconds = 3;

    // Time from now until the event's main fight (negative once it has passed).
    static TimeSpan TimeLeft(const UpcomingEvents& event);

    // The main fight's new moment after one skip at `now`. Sub-second parts of the gap are dropped.
    static DateTime SkippedTime(const DateTime& mainTime, const DateTime& now);

    // More than 6 minutes away, 1500 affordable in `bank`, no tutorial running.
    static bool IsSkipFightTime(BankHandler& bank, const UpcomingEvents& event, bool tutorialRunning);
    // More than 5 minutes away.
    static bool IsAddFight(const UpcomingEvents& event);
    // Fewer than five undercards, never skipped, and more than 5 minutes away.
    static bool CanTakeUndercard(const UpcomingEvents& event);

    // Brings `event` (an entry of the player's upcoming events) forward: the new moment goes on both copies
    // of the main fight and of every undercard (3 s apart before it, in the order they were added), the
    // notification follows, 1500 is charged to `bank` and the event is marked skipped. Saves the player state
    // and returns the new moment. Affordability is the caller's business.
    static DateTime SkipFightTime(PlayerData& player, BankHandler& bank, UpcomingEvents& event);
};

}  // namespace ringcraft
