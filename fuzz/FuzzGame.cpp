// The shared game of the fuzz targets.
#include "FuzzGame.h"

#include <memory>

#include "cli/Options.h"
#include "game/Game.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace ringcraft {

Game& FuzzGame() {
    static std::unique_ptr<Game> game = [] {
        PlatformOptions o;
        o.dataDir = "/fuzz-data";
        o.contentDir = RINGCRAFT_CONTENT_DIR;
        o.seed = 1;
        o.manualClock = true;
        o.manualClockUtc = *ParseClockArgument("2027-01-04T10:00:00", 0);
        o.memoryFiles = true;
        o.logToFile = false;
        Platform p = MakePlatform(o);
        p.logger->SetEchoToStderr(false);
        p.prefs->SetInt("Tutorial_Step", 13);
        return std::make_unique<Game>(std::move(p));
    }();
    return *game;
}

std::string FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace ringcraft
