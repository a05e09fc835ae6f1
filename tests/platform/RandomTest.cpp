// The random source: fixed outputs for a seed, range bounds, empty ranges and a rough evenness check.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "platform/Random.h"

namespace ringcraft {
namespace {

// Golden values, worked out apart from this code (xoshiro256** over splitmix64). A change here means
// saved seeds no longer replay the same game.
TEST(RandomTest, SeedGivesFixedSequenceAndMappings) {
    Random r(42);
    EXPECT_EQ(r.NextU64(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(r.NextU64(), 0x6104d9866d113a7eull);
    EXPECT_EQ(r.NextU64(), 0xae17533239e499a1ull);

    r.Seed(42);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(r.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{42, 2, 9, 93, 76, 84, 54, 7}));

    r.Seed(7);
    ints.clear();
    for (int i = 0; i < 8; ++i) ints.push_back(r.Range(-5, 5));
    EXPECT_EQ(ints, (std::vector<int>{-1, -1, 3, -1, -1, -4, 1, 1}));

    r.Seed(42);
    EXPECT_EQ(r.Value(), 0.08386296778917313f);
    EXPECT_EQ(r.Value(), 0.37898024916648865f);
}

TEST(RandomTest, SameSeedReplaysAndReseedingRestarts) {
    Random a(123), b(123), c(124);
    std::vector<float> fa, fb;
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        fa.push_back(a.Range(-3.0f, 3.0f));
        fb.push_back(b.Range(-3.0f, 3.0f));
        differs |= a.Range(0, 1000) != c.Range(0, 1000);
        b.Range(0, 1000);
    }
    EXPECT_EQ(fa, fb);
    EXPECT_TRUE(differs);
    a.Seed(123);
    EXPECT_EQ(a.Range(-3.0f, 3.0f), fa[0]);
}

TEST(RandomTest, EmptyOrReversedRangesGiveTheLowerArgument) {
    Random r(1);
    struct Case {
        int a, b;
    };
    for (auto c : {Case{5, 5}, Case{5, 4}, Case{0, -10}, Case{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(r.Range(c.a, c.b), c.a) << c.a << "," << c.b;
    }
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(r.Range(2.5f, 1.0f), 2.5f);
    EXPECT_EQ(r.Range(7, 8), 7);  // one value only
}

TEST(RandomTest, IntegersStayInHalfOpenRangeAndCoverItEvenly) {
    Random r(99);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        int v = r.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        ++counts[v + 2];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);

    // The widest range still works (no overflow in the span).
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatsStayInClosedRangeAndAverageToTheMiddle) {
    Random r(5);
    double sum = 0;
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        float u = r.Value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        sum += u;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

}  // namespace
}  // namespace ringcraft
