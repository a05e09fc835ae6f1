// Seeded uniform random source with our own integer and float mappings, so a seed replays on every machine.
#pragma once
#include <cstdint>

namespace ringcraft {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5EEDu);
    void Seed(std::uint64_t seed);

    // Integer in [a, b): includes a, excludes b. Returns a when b <= a.
    int Range(int a, int b);
    // Float in [a, b]: both ends included. Returns a when b <= a.
    float Range(float a, float b);
    // Float in [0, 1].
    float Value();

    std::uint64_t NextU64();

  private:
    std::uint64_t s_[4];
};

}  // namespace ringcraft
