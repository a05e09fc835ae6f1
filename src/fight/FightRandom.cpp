// The process-wide random source of the fight rules and the read-out of the engine's unranked flag.
#include "fight/FightRandom.h"

#include "platform/Random.h"

#if __has_include("fight/FightHandler.h")
#include "fight/FightHandler.h"
#define RINGCRAFT_HAS_FIGHT_HANDLER 1
#endif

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

bool FightEngineIsUnranked() {
#ifdef RINGCRAFT_HAS_FIGHT_HANDLER
    if (FightHandler* engine = FightHandler::Instance()) return engine->isUnranked;
#endif
    return false;
}

}  // namespace ringcraft
