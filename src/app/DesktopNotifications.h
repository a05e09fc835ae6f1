// Local notifications on the desktop: each notification whose time has come is shown through libnotify while
// the game runs, and the schedule is kept in a file of the data folder, so what came due while the game was
// closed is shown on the next start. Without a notification server (or without libnotify) they are dropped
// quietly.
#pragma once
#include <map>
#include <string>

#include "platform/Notifications.h"

namespace ringcraft {

class FileStore;

class DesktopNotifications final : public INotifications {
  public:
    static constexpr const char* kFileName = "notifications.json";

    // Without a store the schedule lives in memory only. With one, `path` holds it between runs: read here,
    // rewritten on every change.
    DesktopNotifications(FileStore* files = nullptr, std::string path = {});
    ~DesktopNotifications() override;

    void Schedule(const ScheduledNotification& n) override;
    void Cancel(int id) override;
    // Shows and forgets every notification due at `nowUtc`; returns how many came due.
    int Deliver(Ticks nowUtc);

    bool HasServer() const { return server_; }
    const std::map<int, ScheduledNotification>& Scheduled() const { return scheduled_; }

  private:
    void Load();
    void Save();

    std::map<int, ScheduledNotification> scheduled_;
    FileStore* files_ = nullptr;
    std::string path_;
    bool server_ = false;
};

}  // namespace ringcraft
