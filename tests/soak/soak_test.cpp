#include "soak.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/screen.h"

namespace {

TEST(Soak, RandomInputKeepsEveryStateInItsRangeAndTheMemoryFlat) {
    for (unsigned seed : {1u, 2u}) {
        const SoakResult result = RunSoak(10000, seed);
        EXPECT_EQ(result.failure, "") << "seed " << seed;
        EXPECT_GE(result.frames, 10000);
        EXPECT_LT(result.residentGrowthKb, 1024) << "seed " << seed;
    }
}

// Frames drawn by restoring and redrawing only what changed are exactly the frames drawn the plain way,
// from the whole background up, through splash, fade, switches, scrolling, glows and the rainbow.
TEST(Soak, IncrementalFramesAreThePlainFrames) {
    const SoakResult incremental = RunSoak(2000, 3, true);
    IncrementalDrawing = false;
    const SoakResult plain = RunSoak(2000, 3, true);
    IncrementalDrawing = true;
    ASSERT_EQ(incremental.frameChecksums.size(), plain.frameChecksums.size());
    const auto differ = std::mismatch(incremental.frameChecksums.begin(), incremental.frameChecksums.end(),
                                      plain.frameChecksums.begin());
    EXPECT_TRUE(differ.first == incremental.frameChecksums.end())
        << "frame " << differ.first - incremental.frameChecksums.begin() + 1 << " differs";
}

}  // namespace
