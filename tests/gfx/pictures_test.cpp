// The built-in pictures: their file format, and the interface areas the program draws into.
#include "support/program_state.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/embedded_pictures.h"

namespace {

std::uint32_t U32(const unsigned char* file, int at) {
    return static_cast<std::uint32_t>(file[at]) | static_cast<std::uint32_t>(file[at + 1]) << 8 |
           static_cast<std::uint32_t>(file[at + 2]) << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
}
int U16(const unsigned char* file, int at) { return file[at] | file[at + 1] << 8; }

void ExpectBmpHeader(const unsigned char* file, std::size_t size, std::uint32_t imageSize, std::uint32_t resolution) {
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), size);
    EXPECT_EQ(U32(file, 6), 0u);
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(U32(file, 18), 800u);
    EXPECT_EQ(U32(file, 22), 600u);
    EXPECT_EQ(U16(file, 26), 1);
    EXPECT_EQ(U16(file, 28), 24);
    EXPECT_EQ(U32(file, 30), 0u);
    EXPECT_EQ(U32(file, 34), imageSize);
    EXPECT_EQ(U32(file, 38), resolution);
    EXPECT_EQ(U32(file, 42), resolution);
    EXPECT_EQ(U32(file, 46), 0u);
    EXPECT_EQ(U32(file, 50), 0u);
}

TEST(BuiltInPictures, AreUncompressed24BitBottomUpFiles) {
    ASSERT_EQ(BackgroundBmpSize, 1440054u);
    ExpectBmpHeader(BackgroundBmp, BackgroundBmpSize, 1440000u, 2835u);
    ASSERT_EQ(SplashBmpSize, 1440056u);
    ExpectBmpHeader(SplashBmp, SplashBmpSize, 1440002u, 2834u);
}

struct Area {
    const char* name;
    int left, top, right, bottom;  // inclusive
};

using InterfacePicture = ProgramTest;

TEST_F(InterfacePicture, ReadingAreasAreBlack) {
    DecodeBackground();
    for (const Area& area : {Area{"text box", 24, 169, 752, 555}, Area{"ticker strip", 24, 569, 753, 580}})
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                ASSERT_EQ(BackgroundImage[x + 800 * y], 0u) << area.name << " at " << x << "," << y;
}

TEST_F(InterfacePicture, StatusPanelIsDarkBlue) {
    DecodeBackground();
    for (int y = 61; y <= 150; ++y)
        for (int x = 266; x <= 511; ++x) {
            const std::uint32_t p = BackgroundImage[x + 800 * y];
            const std::uint32_t red = p >> 16, green = p >> 8 & 0xFF, blue = p & 0xFF;
            ASSERT_TRUE(blue > red && blue > green && blue < 0x90) << "at " << x << "," << y;
        }
}

TEST_F(InterfacePicture, SplashIsAPictureNotAFlatColour) {
    DecodeSplash();
    std::vector<std::uint32_t> colours(SplashImage, SplashImage + ScreenPixels);
    std::sort(colours.begin(), colours.end());
    const auto distinct = std::unique(colours.begin(), colours.end()) - colours.begin();
    EXPECT_GT(distinct, 1000);
}

}  // namespace
