// ringcraft: the game in a window.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/DesktopNotifications.h"
#include "app/DesktopShare.h"
#include "app/Screenshots.h"
#include "app/SdlAudio.h"
#include "cli/Options.h"
#include "game/Game.h"
#include "game/GameHost.h"

using namespace ringcraft;

namespace {

// Reads the command line, then either runs the screenshot tour or opens the game and drives it
// frame by frame until the app stops handling events. The flags of the tour are picked out first
// and everything else goes to ParseCliOptions. The exit status is 2 for a bad command line, 1 when
// start-up fails or the tour finds a fault, and 0 otherwise.
const char* kUsage =
    "usage: ringcraft [--data-dir DIR] [--content DIR] [--seed N] [--cloud URL] [--screenshots DIR "
    "[--language CODE] [--motion-time S]]\n"
    "  --cloud URL        the cloud service: https://, or http:// on this machine only\n"
    "  --screenshots DIR  plays a seeded game through every screen and writes one PNG each, then quits\n"
    "  --language CODE    the tour's language (en, es, pt, fr, de, ru)\n"
    "  --motion-time S    the tour shoots the fight's moments S seconds into their motion\n"
    "  F11 full screen, Esc back (or closes the dialog), Enter confirms the dialog\n";

// Runs the tour between its own SDL_Init and SDL_Quit, then prints from the returned report.
// Faults in single shots go to stdout under their file name, errors and missing glyphs to stderr.
int Screenshots(const std::string& dir, const CliOptions& options, const std::string& language,
                float motionSeconds) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "ringcraft: SDL: %s\n", SDL_GetError());
        return 1;
    }
    ScreenshotOptions o;
    o.contentDir = options.platform.contentDir;
    o.dataDir = options.platform.dataDir;
    // With no seed given, the default in ScreenshotOptions stands.
    if (options.platform.seed) o.seed = options.platform.seed;
    o.language = language;
    o.motionSeconds = motionSeconds;
    ScreenshotReport report = RunScreenshotTour(dir, o);
    SDL_Quit();
    for (const auto& shot : report.shots) {
        std::string screens;
        for (const auto& s : shot.screens) screens += (screens.empty() ? "" : ",") + s;
        std::printf("%s %s%s\n", shot.file.c_str(), screens.c_str(),
                    shot.glyphMisses ? " (glyphs missing)" : "");
        for (const auto& o : shot.overflows) std::printf("  text does not fit: %s\n", o.c_str());
        for (const auto& t : shot.smallTargets) std::printf("  touch target too small: %s\n", t.c_str());
        for (const auto& u : shot.unlabelled) std::printf("  no text for: %s\n", u.c_str());
    }
    for (const auto& e : report.errors) std::fprintf(stderr, "ringcraft: %s\n", e.c_str());
    for (unsigned c : report.missingGlyphs) std::fprintf(stderr, "ringcraft: no glyph for U+%04X\n", c);
    // One overflow, small target or unlabelled field in any shot is enough to make the exit status
    // 1.
    bool fits = true;
    for (const auto& shot : report.shots)
        fits = fits && shot.overflows.empty() && shot.smallTargets.empty() && shot.unlabelled.empty();
    return report.ok() && report.missingGlyphs.empty() && fits ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string screenshots;
    std::string language;
    // -1 means the flag was not given; the parser below accepts only 0 to 60, so the two cannot be
    // confused.
    float motionSeconds = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--language") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ringcraft: --language needs a code\n%s", kUsage);
                return 2;
            }
            language = argv[++i];
        } else if (a == "--motion-time") {
            char* end = nullptr;
            const float v = i + 1 < argc ? std::strtof(argv[i + 1], &end) : -1.0f;
            // The missing-argument test comes first because end is still null then and must not be
            // read. "2.5" ends at the terminator and passes, while "2s" stops at the s and is
            // refused. The range is written as a negated condition so that "nan", which fails
            // every comparison, is refused too.
            if (i + 1 >= argc || end == argv[i + 1] || *end != '\0' || !(v >= 0 && v <= 60)) {
                std::fprintf(stderr, "ringcraft: --motion-time needs seconds from 0 to 60\n%s", kUsage);
                return 2;
            }
            motionSeconds = v;
            ++i;
        } else if (a == "--screenshots") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ringcraft: --screenshots needs a folder\n%s", kUsage);
                return 2;
            }
            screenshots = argv[++i];
        } else {
            // Unknown flags are not judged here; they keep their order for ParseCliOptions, which
            // reports its own errors.
            args.push_back(a);
        }
    }
    std::string error;
    auto options = ParseCliOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "ringcraft: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options->autoplayDays > 0) {
        std::fprintf(stderr, "ringcraft: --autoplay belongs to ringcraft-cli\n");
        return 2;
    }
    // Leaves before the SDL_Init below, since the tour starts and stops SDL itself.
    if (!screenshots.empty()) return Screenshots(screenshots, *options, language, motionSeconds);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "ringcraft: SDL: %s\n", SDL_GetError());
        return 1;
    }
    // Lives outside the block that follows, whose end destroys the app, the host and the platform
    // before SDL_Quit runs.
    int status = 0;
    {
        Platform platform = MakePlatform(options->platform);
        // When no audio device opens, the platform keeps the audio MakePlatform gave it.
        if (auto audio = SdlAudioDevice::Open()) platform.audio = std::move(audio);
        platform.share = std::make_unique<DesktopShare>();
        // The schedule outlives the run: what came due while the game was closed shows on the first frame.
        auto notifications = std::make_unique<DesktopNotifications>(
            platform.files.get(), platform.dataDir + "/" + DesktopNotifications::kFileName);
        // Taken before the move below empties the unique_ptr; the frame loop needs it to deliver
        // what is due.
        DesktopNotifications* notes = notifications.get();
        platform.notifications = std::move(notifications);
        // The platform is moved from here on, so later code reaches it through
        // host.game().platform().
        GameHost host(std::move(platform));
        if (!host.game().ok()) {
            std::fprintf(stderr, "ringcraft: %s\n", host.game().error().c_str());
            status = 1;
        } else {
            DesktopApp app(
                host, AppOptions{host.game().platform().dataDir, host.game().platform().contentDir, true});
            if (!app.ok()) {
                std::fprintf(stderr, "ringcraft: %s\n", app.error().c_str());
                status = 1;
            } else {
                const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
                // Read right before the loop, so the first frame's dt does not include the time
                // spent starting up.
                Uint64 last = SDL_GetPerformanceCounter();
                while (app.HandleEvents()) {
                    const Uint64 now = SDL_GetPerformanceCounter();
                    const double dt = static_cast<double>(now - last) / frequency;
                    last = now;
                    app.Frame(dt);
                    notes->Deliver(host.game().platform().clock->UtcNowTicks());
                    // Without vsync, about 60 frames a second is plenty.
                    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
                    // A frame that took 6 ms leaves 10.67 ms, cut to a 10 ms delay. The next dt is
                    // measured from the counter, so the sleep is included in it.
                    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
                }
            }
            // Also runs when the app failed to start, because the game itself did open; the app
            // object still exists at this point.
            host.game().Quit();
        }
    }
    SDL_Quit();
    return status;
}
