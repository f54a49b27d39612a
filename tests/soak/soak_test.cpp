/*
 * Runs the whole program for 10000 frames under two fixed seeds, failing on a broken range or 1024
 * KB growth.
 */
#include "soak.h"

#include <gtest/gtest.h>

namespace {

TEST(Soak, RandomInputKeepsEveryStateInItsRangeAndTheMemoryFlat) {
    for (unsigned seed : {1u, 2u}) {
        const SoakResult result = RunSoak(10000, seed);
        EXPECT_EQ(result.failure, "") << "seed " << seed;
        EXPECT_GE(result.frames, 10000);
        EXPECT_LT(result.memoryGrowthKb, 1024) << "seed " << seed;
    }
}

}  // namespace
