// Everything the game asks of the outside world, bundled; built once in main or in a test.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/ExternalLink.h"
#include "platform/FileStore.h"
#include "platform/HttpClient.h"
#include "platform/Internet.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scheduler.h"
#include "platform/Share.h"
#include "platform/TextResources.h"

namespace ringcraft {

struct Platform {
    std::unique_ptr<IClock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<FileStore> files;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<Logger> logger;
    std::unique_ptr<ITextResources> text;
    std::unique_ptr<INotifications> notifications;
    std::unique_ptr<IAudioDevice> audio;
    std::unique_ptr<IExternalLink> links;
    std::unique_ptr<IInternet> internet;
    std::unique_ptr<IShare> share;
    // The cloud transport; null: the cloud client makes one for cloudUrl (shared so it outlives a reload).
    std::shared_ptr<IHttpClient> http;
    std::string cloudUrl;    // the cloud service; empty: the scene setting, else offline
    std::string dataDir;     // no trailing separator
    std::string contentDir;  // authored content: roster, scene, languages

    // The manual clock when the platform runs on one, else null.
    ManualClock* manualClock() const { return dynamic_cast<ManualClock*>(clock.get()); }
};

struct PlatformOptions {
    std::string dataDir;     // empty: $XDG_DATA_HOME/ringcraft or ~/.local/share/ringcraft
    std::string contentDir;  // empty: FindContentDir()
    std::uint64_t seed = 0;  // 0: seeded from the clock
    bool manualClock = false;
    Ticks manualClockUtc = 0;
    int utcOffsetMinutes = 0;  // used with the manual clock
    bool memoryFiles = false;  // keep save files in memory
    bool logToFile = true;
    std::string cloudUrl;  // the cloud service (--cloud)
};

// The default data folder: $XDG_DATA_HOME/ringcraft, else $HOME/.local/share/ringcraft.
std::string DefaultDataDir();
// The content folder: $RINGCRAFT_CONTENT, else FindContentDirFrom the running program's folder and the
// source tree the program was built from.
std::string FindContentDir();
// The first folder holding languages/ of: the installed content (<prefix>/share/ringcraft/content for a
// program in <prefix>/bin), the nearest "content" walking up from `exeDir` (a build inside the source tree),
// `sourceContentDir` (a build folder anywhere else); else /usr/share/ringcraft/content.
std::string FindContentDirFrom(const std::string& exeDir, const std::string& sourceContentDir);

Platform MakePlatform(const PlatformOptions& options);

}  // namespace ringcraft
