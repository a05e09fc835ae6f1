// One game for a whole fuzzing run: memory files, manual clock, quiet logs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ringcraft {
class Game;
class GameHost;
// The owner of the shared game (the driver holds the owner, since a reload replaces the game).
GameHost& FuzzHost();
Game& FuzzGame();
std::string FuzzBytes(const std::uint8_t* data, std::size_t size);
}  // namespace ringcraft
