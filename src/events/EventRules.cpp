// Skipping an event's waiting time and the limits on its undercards.
#include "events/EventRules.h"

#include <exception>
#include <string>

#include "core/PlayerData.h"
#include "economy/BankHandler.h"
#include "events/UpcomingEvents.h"
#include "platform/Log.h"

namespace ringcraft {

TimeSpan EventRules::TimeLeft(const UpcomingEvents& event) {
    return event.mainFight().TimeToHappen() - DateTime::Now();
}

DateTime EventRules::SkippedTime(const DateTime& mainTime, const DateTime& now) {
    const TimeSpan d = now - mainTime;  // negative while the fight lies ahead
    if (d < TimeSpan(0, -kSkipToNowMinutes, 0)) return mainTime - TimeSpan(0, kSkipStepMinutes, 0);
    // Within 15 minutes the hour component is 0, so this lands kLeadSeconds after now, to the second.
    return mainTime + TimeSpan(0, d.Minutes(), d.Seconds() + kLeadSeconds);
}

bool EventRules::IsSkipFightTime(BankHandler& bank, const UpcomingEvents& event, bool tutorialRunning) {
    return TimeLeft(event) > TimeSpan(0, kSkipLimitMinutes, 0) && bank.CanAfford(kSkipCost) &&
           !tutorialRunning;
}

bool EventRules::IsAddFight(const UpcomingEvents& event) {
    return TimeLeft(event) > TimeSpan(0, kUndercardLimitMinutes, 0);
}

bool EventRules::CanTakeUndercard(const UpcomingEvents& event) {
    return static_cast<int>(event.UndercardsFight().size()) < kMaxUndercards && !event.IsFightTimeSkiped() &&
           IsAddFight(event);
}

DateTime EventRules::SkipFightTime(PlayerData& player, BankHandler& bank, UpcomingEvents& event) {
    const DateTime newMain = SkippedTime(event.mainFight().TimeToHappen(), DateTime::Now());

    // Each copy in the upcoming list is found by equality before its time changes.
    auto moveBoth = [&player](Fight& inEvent, const DateTime& when) {
        for (Fight& f : player.UpcomingFights())
            if (f == inEvent) {
                f.SetTimeToHappen(when);
                break;
            }
        inEvent.SetTimeToHappen(when);
    };
    moveBoth(event.mainFight(), newMain);

    // A platform that cannot schedule must not stop the skip half-way (times moved, nothing charged).
    try {
        event.CancelNotification();
        event.CreateNotification();
    } catch (const std::exception& e) {
        Log::Debug(std::string("-----") + e.what());
    }

    int k = 1;
    for (Fight& under : event.UndercardsFight()) moveBoth(under, newMain.AddSeconds(-kLeadSeconds * k++));

    // The charge saves the state as well, but the skipped flag is set after it, so save once more.
    bank.Transaction(BankTransactionOutgoing::SkipFightTimeCost, kSkipCost);
    event.SetIsFightTimeSkiped(true);
    player.Save();
    return newMain;
}

}  // namespace ringcraft
