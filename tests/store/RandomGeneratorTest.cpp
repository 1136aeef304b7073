/*
 * Pins the exact sequence of RandomGenerator. A draw first advances the 32-bit seed to seed *
 * 134775813 + 1, modulo 2^32, and then returns the high half of the 64-bit product of the new seed
 * and n. The tests check the seeds, the draws and their range separately, so a failure points at
 * the step that went wrong.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "store/RandomGenerator.h"

namespace memvane {
namespace {

TEST(RandomGeneratorTest, SeedFollowsTheCongruenceFromZero) {
    RandomGenerator random;
    const std::array<std::uint32_t, 4> seeds = {1U, 134775814U, 3698175007U, 870078620U};
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE(i);
        // The draw itself is ignored here; the seed moves on in the same way whatever n is.
        random.bounded(4);
        EXPECT_EQ(random.seed(), seeds[i]);
    }
}

TEST(RandomGeneratorTest, SeedWrapsModulo2To32) {
    RandomGenerator random(0xFFFFFFFFU);
    random.bounded(2);
    // (2^32 - 1) * 134775813 + 1 = -134775812 modulo 2^32.
    EXPECT_EQ(random.seed(), 4160191484U);
}

TEST(RandomGeneratorTest, DrawIsTheHighHalfOfSeedTimesN) {
    // With n = 2^32 - 1 the high half of seed * n is seed - 1 (for seed > 0),
    // which a draw computed in 32 bits, or as seed % n, would not give.
    RandomGenerator random;
    EXPECT_EQ(random.bounded(0xFFFFFFFFU), 0U);           // seed 1
    EXPECT_EQ(random.bounded(0xFFFFFFFFU), 134775813U);   // seed 134775814
    EXPECT_EQ(random.bounded(0xFFFFFFFFU), 3698175006U);  // seed 3698175007
    // 870078620 * 100 / 2^32 is about 20.26, so the draw is 20.
    EXPECT_EQ(random.bounded(100), 20U);                  // seed 870078620
}

TEST(RandomGeneratorTest, FirstDrawsOfTheColourDriftFromSeedZero) {
    // The draws of the about box's first three colour steps.
    const std::array<std::uint32_t, 6> ranges = {4, 2, 4, 4, 6, 2};
    const std::array<std::array<std::uint32_t, 6>, 3> expected = {{
        {0, 0, 3, 0, 1, 1},
        {1, 0, 1, 1, 0, 0},
        {0, 1, 0, 1, 5, 0},
    }};
    // One generator serves all 18 draws, so each row continues from the seed that the row before
    // left.
    RandomGenerator random;
    for (std::size_t step = 0; step < expected.size(); ++step) {
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << step << " draw " << i);
            EXPECT_EQ(random.bounded(ranges[i]), expected[step][i]);
        }
    }
}

TEST(RandomGeneratorTest, DrawsStayBelowN) {
    RandomGenerator random;
    for (const std::uint32_t n : {1U, 2U, 3U, 6U, 256U}) {
        SCOPED_TRACE(n);
        // Staying below n is not enough: a generator stuck at 0 would pass that, so n - 1 has to
        // turn up too.
        bool sawTop = false;
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t value = random.bounded(n);
            ASSERT_LT(value, n);
            sawTop = sawTop || value == n - 1;
        }
        EXPECT_TRUE(sawTop);
    }
}

// The product with 0 has a high half of 0, but the seed still goes from 0 to 1.
TEST(RandomGeneratorTest, DrawOfZeroIsZeroAndStillAdvances) {
    RandomGenerator random;
    EXPECT_EQ(random.bounded(0), 0U);
    EXPECT_EQ(random.seed(), 1U);
}

}  // namespace
}  // namespace memvane
