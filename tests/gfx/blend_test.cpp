// Blended boxes: exact per-channel truncation from whole-word arithmetic.
#include "gfx/blend.h"

#include <random>

#include "support/program_state.h"

namespace {

using BlendTest = ProgramTest;

// Recomputes one blended pixel channel by channel, as the yardstick for DrawBlendedBox. The
// weights alpha and 256 - alpha add up to 256, so the shift by 8 divides by their sum and drops
// the fraction: grey 128 under red 255 at alpha 100 gives (25500 + 19968) >> 8 = 177. The pixel's
// top byte is ignored and comes back as 0.
std::uint32_t Reference(std::uint32_t pixel, int alpha, int red, int green, int blue) {
    const auto channel = [alpha](std::uint32_t d, int s) {
        return static_cast<std::uint32_t>(s * alpha + static_cast<int>(d) * (256 - alpha)) >> 8;
    };
    return channel(pixel >> 16 & 0xFF, red) << 16 | channel(pixel >> 8 & 0xFF, green) << 8 |
           channel(pixel & 0xFF, blue);
}

int CountChanged(std::uint32_t background) {
    return static_cast<int>(std::count_if(std::begin(FrameBuffer), std::end(FrameBuffer),
                                          [background](std::uint32_t p) { return p != background; }));
}

TEST_F(BlendTest, CoversItsInclusiveRectangleOnly) {
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0x00808080u);
    // Width and height count the steps to the last pixel, so 0, 0 covers exactly one pixel and a
    // negative extent covers none.
    DrawBlendedBox(10, 20, 0, 0, 100, 255, 0, 0);
    EXPECT_EQ(CountChanged(0x00808080u), 1);
    EXPECT_NE(FrameBuffer[10 + 20 * 800], 0x00808080u);
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0x00808080u);
    DrawBlendedBox(10, 20, -1, 5, 100, 255, 0, 0);
    DrawBlendedBox(10, 20, 5, -1, 100, 255, 0, 0);
    EXPECT_EQ(CountChanged(0x00808080u), 0);
    DrawBlendedBox(72, 58, 169, 17, 125, 140, 140, 255);
    EXPECT_EQ(CountChanged(0x00808080u), 170 * 18);
    // This box lies clear of the one before, so any pixel it altered would raise the count.
    DrawBlendedBox(300, 300, 13, 30, 0, 250, 100, 100);
    EXPECT_EQ(CountChanged(0x00808080u), 170 * 18) << "alpha 0 changes nothing";
}

TEST_F(BlendTest, TruncatesEachChannel) {
    // Over a black pixel only the tint's share remains: 190 * 100 >> 8 is 74, and 60 * 100 >> 8 is
    // 23.
    DrawBlendedBox(0, 0, 0, 0, 100, 190, 60, 60);
    EXPECT_EQ(FrameBuffer[0], 0x004A1717u) << "(74, 23, 23)";
}

TEST_F(BlendTest, WholeWordBlendEqualsThePerChannelBlend) {
    std::mt19937 random(12345);
    for (int trial = 0; trial < 2000; ++trial) {
        const std::uint32_t pixel = random() & 0x00FFFFFFu;
        const int alpha = static_cast<int>(random() % 128);
        const int red = static_cast<int>(random() % 256), green = static_cast<int>(random() % 256),
                  blue = static_cast<int>(random() % 256);
        FrameBuffer[1] = pixel;
        DrawBlendedBox(1, 0, 0, 0, alpha, red, green, blue);
        ASSERT_EQ(FrameBuffer[1], Reference(pixel, alpha, red, green, blue)) << std::hex << pixel << " alpha " << alpha;
    }
}

TEST_F(BlendTest, TwoBoxesDeepenTheTint) {
    // Extents of 3 cover 5..8 both ways, so (6, 6) is inside. From black, red goes to 46 and then
    // to (12000 + 46 * 156) >> 8 = 74.
    DrawBlendedBox(5, 5, 3, 3, 100, 120, 40, 40);
    const std::uint32_t once = FrameBuffer[6 + 6 * 800];
    DrawBlendedBox(5, 5, 3, 3, 100, 120, 40, 40);
    EXPECT_EQ(FrameBuffer[6 + 6 * 800], Reference(once, 100, 120, 40, 40));
    EXPECT_GT(FrameBuffer[6 + 6 * 800] >> 16, once >> 16);
}

}  // namespace
