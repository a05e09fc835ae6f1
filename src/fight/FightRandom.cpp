// The process-wide random source of the fight rules and the read-out of the engine's unranked flag.
#include "fight/FightRandom.h"

#include "fight/FightHandler.h"
#include "platform/Random.h"

namespace ringcraft {

namespace {
Random* g_random = nullptr;
}

void SetFightRandom(Random* random) { g_random = random; }

Random& FightRandom() {
    if (g_random) return *g_random;
    // Without a Game the rules still draw reproducibly.
    static Random fallback;
    return fallback;
}

bool FightEngineIsUnranked() { return FightHandler::Instance()->isUnranked; }

}  // namespace ringcraft
