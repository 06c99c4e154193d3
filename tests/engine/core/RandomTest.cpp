/*
 * Pins down the seeded generator's integer range, which leaves out the upper bound, its float
 * range, which may reach it, the repeatability of a seed, and rounding with halves going to even.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace td {

TEST(Rng, IntegerRangeIncludesLowExcludesHigh) {
    Rng r(42);
    std::set<int> seen;
    // Only five values are possible, so 5000 draws leave practically no chance of missing one.
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);  // every value of [-2, 3) turns up
}

TEST(Rng, EqualOrReversedIntegerBoundsGiveTheLowerBound) {
    Rng r(7);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(r.Range(4, 4), 4);
        EXPECT_EQ(r.Range(9, 2), 9);
    }
}

TEST(Rng, FloatRangeIsInclusiveAndStaysInBounds) {
    Rng r(3);
    for (int i = 0; i < 10000; ++i) {
        float v = r.Range(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.5f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Rng, SameSeedSameSequence) {
    Rng a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // The |= does not short-circuit, so c draws on each turn and stays in step with a and b.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Round, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
                 {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0},  {7.0f, 7}};
    for (auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

}  // namespace td
