/*
 * Checks the splash dissolve, in which a stride chooses the pixels that are copied, by running
 * single steps on marked pictures.
 */
#include "support/program_state.h"

namespace {

using DissolveTest = ProgramTest;

// Each splash pixel gets a value of its own and none equals the frame's filler, so a wrong or
// missing copy shows.
void FillPictures() {
    for (int i = 0; i < ScreenPixels; ++i) {
        SplashImage[i] = 0x00100000u | static_cast<std::uint32_t>(i);
        FrameBuffer[i] = 0x00ABCDEFu;
    }
}

TEST_F(DissolveTest, CopiesExactlyThePixelsWhoseIndexIsAMultipleOfTheStride) {
    for (std::uint32_t stride : {1u, 7u, 99u, 100u}) {
        FillPictures();
        DissolveStep = stride;
        DissolveCopy();
        for (int i = 0; i < ScreenPixels; ++i) {
            const bool copied = static_cast<std::uint32_t>(i) % stride == 0;
            ASSERT_EQ(FrameBuffer[i], copied ? SplashImage[i] : 0x00ABCDEFu) << "stride " << stride << " index " << i;
        }
    }
}

TEST_F(DissolveTest, StrideFallsToOneAndStays) {
    std::vector<std::uint32_t> strides;
    for (int i = 0; i < 101; ++i) {
        DissolveInStep();
        strides.push_back(DissolveStep);
    }
    // Strides are recorded after the step: 99 on the first call, 1 on call 99, and the two calls
    // after that must not reach 0.
    EXPECT_EQ(strides.front(), 99u);
    EXPECT_EQ(strides[97], 2u);
    EXPECT_EQ(strides[98], 1u);
    EXPECT_EQ(strides.back(), 1u);
}

TEST_F(DissolveTest, FadeOutGrowsTheStrideBeforeCopying) {
    FillPictures();
    // Growing first gives 50, so pixel 50 is copied and 49 is not; copying first would do the
    // reverse.
    DissolveStep = 49;
    FadeOutStep();
    EXPECT_EQ(DissolveStep, 50u);
    EXPECT_EQ(FrameBuffer[50], SplashImage[50]);
    EXPECT_EQ(FrameBuffer[49], 0x00ABCDEFu);
}

}  // namespace
