// The driver's protocol on arbitrary lines: every line gets one JSON reply and nothing crashes.
#include <cstdlib>

#include "FuzzGame.h"
#include "cli/CliDriver.h"
#include "game/Game.h"
#include "persistence/Json.h"

using namespace ringcraft;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CliDriver driver(FuzzHost());
    const std::string line = FuzzBytes(data, size);
    // Long advances only cost time, and quitting ends the game the run shares: both are left out.
    if (auto j = ParseJson(line); j && j->is_object()) {
        const Json cmd = j->value("cmd", Json());
        if (cmd == "quit") return 0;
        if (cmd == "advance") {
            const Json s = j->value("seconds", Json());
            if (!s.is_number() || s.get<double>() > 30) return 0;
        }
    }
    const std::string reply = driver.HandleLine(line);
    if (!ParseJson(reply)) std::abort();  // every reply is one JSON object
    return 0;
}
