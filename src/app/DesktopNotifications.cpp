// libnotify behind the notification interface, with the schedule kept in the data folder.
#include "app/DesktopNotifications.h"

#include <vector>

#include "persistence/Json.h"
#include "platform/FileStore.h"
#include "platform/Log.h"

#ifdef RINGCRAFT_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace ringcraft {

// Keeps reminders in a map by id, mirrors its changes to a file as Json and shows those that are
// due through libnotify. The constructor asks once whether a notification server answers and then
// loads the file, so later changes build on the stored schedule. Schedule, Cancel and Deliver
// change the map first and then have Save write it whole. Nothing here runs on a timer: reminders
// come due only when Deliver is called with the current time.
DesktopNotifications::DesktopNotifications(FileStore* files, std::string path)
    : files_(files), path_(std::move(path)) {
#ifdef RINGCRAFT_HAVE_LIBNOTIFY
    // notify_init succeeds even without D-Bus; only asking the server tells whether one listens.
    if (notify_init("Ringcraft")) {
        // The caller owns the strings libnotify fills in; g_free accepts those left null when no
        // server answers.
        char *name = nullptr, *vendor = nullptr, *version = nullptr, *fields = nullptr;
        server_ = notify_get_server_info(&name, &vendor, &version, &fields);
        g_free(name);
        g_free(vendor);
        g_free(version);
        g_free(fields);
    }
#endif
    Load();
}

DesktopNotifications::~DesktopNotifications() {
#ifdef RINGCRAFT_HAVE_LIBNOTIFY
    // libnotify's state belongs to the whole process and may not have been set up, hence the
    // check.
    if (notify_is_initted()) notify_uninit();
#endif
}

void DesktopNotifications::Schedule(const ScheduledNotification& n) {
    // The same notification scheduled again changes nothing on disk.
    if (auto it = scheduled_.find(n.id); it != scheduled_.end() && it->second.title == n.title &&
                                         it->second.body == n.body && it->second.fireAtUtc == n.fireAtUtc)
        return;
    scheduled_[n.id] = n;
    Save();
}

void DesktopNotifications::Cancel(int id) {
    if (scheduled_.erase(id)) Save();
}

void DesktopNotifications::Load() {
    if (!files_ || path_.empty() || !files_->FileExists(path_)) return;
    std::string error;
    auto text = files_->ReadFile(path_, &error);
    std::optional<Json> j = text ? ParseJson(*text, &error) : std::nullopt;
    // A damaged schedule only costs reminders: it is dropped, never fatal.
    if (!j || !j->is_array()) {
        Log::ErrorF("notification schedule {} unreadable ({}); starting without one", path_,
                    error.empty() ? "not a list" : error);
        return;
    }
    for (const Json& e : *j) {
        // The try stands inside the loop, so one bad entry costs only itself. Of two entries with
        // the same id the later one wins.
        try {
            ScheduledNotification n;
            Get(e, "id", n.id);
            Get(e, "title", n.title);
            Get(e, "body", n.body);
            Get(e, "fireAtUtc", n.fireAtUtc);
            scheduled_[n.id] = n;
        } catch (const std::exception& ex) {
            Log::ErrorF("notification schedule {}: entry skipped ({})", path_, ex.what());
        }
    }
}

void DesktopNotifications::Save() {
    if (!files_ || path_.empty()) return;
    Json all = Json::array();
    for (const auto& [id, n] : scheduled_) {
        Json e = Json::object();
        Put(e, "id", n.id);
        Put(e, "title", n.title);
        Put(e, "body", n.body);
        Put(e, "fireAtUtc", n.fireAtUtc);
        all.push_back(std::move(e));
    }
    // A failed write is only logged: the schedule stays in memory and the next change writes it
    // whole again.
    try {
        files_->WriteFile(path_, DumpCompact(all));
    } catch (const std::exception& e) {
        Log::ErrorF("notification schedule {} not written: {}", path_, e.what());
    }
}

int DesktopNotifications::Deliver(Ticks nowUtc) {
    std::vector<ScheduledNotification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // A time equal to now counts as due. Erasing hands back the next entry, which keeps the
        // loop's iterator valid.
        if (it->second.fireAtUtc <= nowUtc) {
            due.push_back(it->second);
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return 0;
    // The shortened schedule is written before anything is shown; the other way round, a stop in
    // between would show the same notifications again on the next start.
    Save();
#ifdef RINGCRAFT_HAVE_LIBNOTIFY
    if (server_)
        for (const auto& n : due) {
            NotifyNotification* note = notify_notification_new(n.title.c_str(), n.body.c_str(), nullptr);
            GError* error = nullptr;
            if (!notify_notification_show(note, &error)) {
                server_ = false;  // the server went away: stay quiet from now on
                if (error) g_error_free(error);
            }
            g_object_unref(G_OBJECT(note));
        }
#endif
    // Counts what came due, even when no server was there to show it.
    return static_cast<int>(due.size());
}

}  // namespace ringcraft
