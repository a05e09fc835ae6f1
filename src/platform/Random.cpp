// xoshiro256** seeded through splitmix64, with integer and float mappings of our own so that one seed
// gives the same numbers on every machine and standard library.
#include "platform/Random.h"

#include <limits>

namespace ringcraft {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint32_t kFloatSteps = (1u << 24) - 1;  // 24 bits: every step is exact in a float

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : s_) s = SplitMix64(x);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Reject the top sliver that would make some remainders more likely than others.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float a, float b) {
    if (!(b > a)) return a;
    const std::uint32_t k = static_cast<std::uint32_t>(NextU64() >> 40);  // 0 .. 2^24 - 1
    if (k == 0) return a;
    if (k == kFloatSteps) return b;
    const float u = static_cast<float>(k) / static_cast<float>(kFloatSteps);
    const float v = a + (b - a) * u;
    // Rounding may step just outside the range.
    return v < a ? a : (v > b ? b : v);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace ringcraft
