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

#ifndef RINGCRAFT_INSTALLED_CONTENT_FROM_BIN
#define RINGCRAFT_INSTALLED_CONTENT_FROM_BIN "../share/ringcraft/content"
#endif
#ifndef RINGCRAFT_SOURCE_CONTENT_DIR
#define RINGCRAFT_SOURCE_CONTENT_DIR ""
#endif

std::string FindContentDirFrom(const std::string& exeDir, const std::string& sourceContentDir) {
    std::error_code ec;
    auto usable = [&ec](const fs::path& dir) {
        return !dir.empty() && fs::is_directory(dir / "languages", ec);
    };
    if (!exeDir.empty()) {
        // Installed: the content beside the programs' prefix.
        fs::path installed = fs::path(exeDir) / RINGCRAFT_INSTALLED_CONTENT_FROM_BIN;
        if (usable(installed)) return fs::weakly_canonical(installed, ec).string();
        // A build folder inside a source tree (or a copy of one).
        for (fs::path dir = exeDir; !dir.empty(); dir = dir.parent_path()) {
            if (usable(dir / "content")) return (dir / "content").string();
            if (dir == dir.parent_path()) break;
        }
    }
    // A build folder anywhere else: the tree it was built from.
    if (usable(sourceContentDir)) return WithoutTrailingSlash(sourceContentDir);
    return "/usr/share/ringcraft/content";
}

std::string FindContentDir() {
    std::string env = Env("RINGCRAFT_CONTENT");
    if (!env.empty()) return WithoutTrailingSlash(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return FindContentDirFrom(ec ? std::string() : exe.parent_path().string(), RINGCRAFT_SOURCE_CONTENT_DIR);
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
    p.random =
        std::make_unique<Random>(options.seed != 0 ? options.seed : SeedFromClock(p.clock->UtcNowTicks()));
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
