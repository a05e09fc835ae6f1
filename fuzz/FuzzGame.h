// One game for a whole fuzzing run: memory files, manual clock, quiet logs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ringcraft {
class Game;
Game& FuzzGame();
std::string FuzzBytes(const std::uint8_t* data, std::size_t size);
}  // namespace ringcraft
