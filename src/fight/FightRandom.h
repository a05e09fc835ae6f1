// The random source and engine flag the fight-outcome rules read, reachable without the whole Game.
#pragma once

namespace ringcraft {

class Random;

// The Game's random source; the Game sets it at construction and clears it at destruction.
void SetFightRandom(Random* random);
// The random source set by the Game; a fixed-seed fallback when none is set (bare unit tests).
Random& FightRandom();

// The fight engine's flag that the player's boxer was unranked when the fight started; false without an
// engine.
bool FightEngineIsUnranked();

}  // namespace ringcraft
