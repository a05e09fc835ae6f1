// Local notifications, scheduled and cancelled by an integer id.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace ringcraft {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string body;
    Ticks fireAtUtc = 0;
};

class INotifications {
  public:
    virtual ~INotifications() = default;
    // Scheduling an id that is already scheduled replaces it.
    virtual void Schedule(const ScheduledNotification& n) = 0;
    virtual void Cancel(int id) = 0;
};

// Keeps the schedule in memory; the CLI and tests read it back.
class RecordingNotifications final : public INotifications {
  public:
    void Schedule(const ScheduledNotification& n) override {
        scheduled[n.id] = n;
        log.push_back("schedule");
    }
    void Cancel(int id) override {
        scheduled.erase(id);
        log.push_back("cancel");
    }
    std::map<int, ScheduledNotification> scheduled;
    std::vector<std::string> log;
};

}  // namespace ringcraft
