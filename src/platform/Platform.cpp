// Assembly of the platform: data and content folders, and every member built from the options.
#include "platform/Platform.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace ringcraft {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeDir() {
    std::string home = Env("HOME");
    if (!home.empty()) return WithoutTrailingSlash(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// Mixes the clock into a seed so that two starts a tick apart still differ widely.
std::uint64_t SeedFromClock(Ticks now) {
    std::uint64_t z = static_cast<std::uint64_t>(now) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::string DefaultDataDir() {
    // Relative values are to be ignored by the XDG rules.
    std::string xdg = Env("XDG_DATA_HOME");
    std::string base = (!xdg.empty() && xdg.front() == '/') ? xdg : HomeDir() + "/.local/share";
    return WithoutTrailingSlash(base) + "/ringcraft";
}

std::string FindContentDir() {
    std::string env = Env("RINGCRAFT_CONTENT");
    if (!env.empty()) return WithoutTrailingSlash(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            fs::path candidate = dir / "content";
            if (fs::is_directory(candidate / "languages", ec)) return candidate.string();
            if (dir == dir.parent_path()) break;
        }
    }
    return "/usr/share/ringcraft/content";
}

Platform MakePlatform(const PlatformOptions& options) {
    Platform p;
    p.dataDir = WithoutTrailingSlash(options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
    p.contentDir = WithoutTrailingSlash(options.contentDir.empty() ? FindContentDir() : options.contentDir);

    p.logger = std::make_unique<Logger>();
    std::error_code ec;
    fs::create_directories(p.dataDir, ec);
    if (ec) Log::ErrorF("Cannot create the data folder {}: {}", p.dataDir, ec.message());
    if (options.logToFile) p.logger->OpenFile(p.dataDir + "/ringcraft.log");

    if (options.manualClock) {
        Ticks start = options.manualClockUtc != 0 ? options.manualClockUtc : SystemClock().UtcNowTicks();
        p.clock = std::make_unique<ManualClock>(start, options.utcOffsetMinutes);
    } else {
        p.clock = std::make_unique<SystemClock>();
    }
    p.random = std::make_unique<Random>(options.seed != 0 ? options.seed : SeedFromClock(p.clock->UtcNowTicks()));
    p.scheduler = std::make_unique<Scheduler>();

    // What goes wrong while loading belongs in this platform's log, not only on stderr.
    struct Registration {
        Logger* previous = Logger::Registered();
        explicit Registration(Logger* l) { Logger::SetCurrent(l); }
        ~Registration() { Logger::SetCurrent(previous); }
    };
    std::optional<Registration> registration(std::in_place, p.logger.get());
    p.files = options.memoryFiles ? MakeMemoryFileStore() : MakeDiskFileStore();
    if (options.memoryFiles) p.files->CreateDirectories(p.dataDir);
    p.prefs = std::make_unique<Preferences>(p.files.get(), p.dataDir + "/Preferences.json");
    p.prefs->Load();
    registration.reset();

    p.text = std::make_unique<ContentTextResources>(p.contentDir);
    p.notifications = std::make_unique<RecordingNotifications>();
    p.audio = std::make_unique<RecordingAudioDevice>();
    p.links = std::make_unique<RecordingExternalLink>();
    // A session on the manual clock is replayable, so its reachability is fixed (online) as well.
    if (options.manualClock)
        p.internet = std::make_unique<FakeInternet>(true);
    else
        p.internet = std::make_unique<SystemInternet>();
    p.share = std::make_unique<RecordingShare>();
    p.cloudUrl = options.cloudUrl;
    return p;
}

}  // namespace ringcraft
