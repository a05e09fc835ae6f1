// The shared game of the fuzz targets.
#include "FuzzGame.h"

#include <memory>

#include "cli/Options.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace ringcraft {

// Builds one game host on the first call, with its files in memory, and returns the same one from
// then on, so what one input changes is still there for the next.
GameHost& FuzzHost() {
    static GameHost host = [] {
        PlatformOptions o;
        o.dataDir = "/fuzz-data";
        o.contentDir = RINGCRAFT_CONTENT_DIR;
        // Seed and starting clock are constants, so each run begins alike.
        o.seed = 1;
        o.manualClock = true;
        o.manualClockUtc = *ParseClockArgument("2027-01-04T10:00:00", 0);
        o.memoryFiles = true;
        o.logToFile = false;
        Platform p = MakePlatform(o);
        p.logger->SetEchoToStderr(false);
        p.prefs->SetInt("Tutorial_Step", 13);
        return GameHost(std::move(p), GameStart::StartScreen);
    }();
    return host;
}

Game& FuzzGame() { return FuzzHost().game(); }

// The explicit size keeps zero bytes inside the input.
std::string FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace ringcraft
