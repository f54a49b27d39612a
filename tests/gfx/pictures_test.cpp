// The built-in pictures: their file format, the interface areas the program draws into, and its controls.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/embedded_pictures.h"
#include "pages/content_data.h"
#include "support/program_state.h"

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

namespace {

int Luma(std::uint32_t p) { return static_cast<int>((p >> 16 & 0xFF) * 3 + (p >> 8 & 0xFF) * 6 + (p & 0xFF)) / 10; }

TEST_F(InterfacePicture, EveryHotspotIsADrawnControl) {
    DecodeBackground();
    LoadHotspotRows();
    for (int i = 1; i <= HotspotCount; ++i) {
        const int left = HotspotTable.x[i], top = HotspotTable.y[i];
        const int right = left + HotspotTable.width[i], bottom = top + HotspotTable.height[i];
        int edge = 0;
        int differs = 0;
        const auto compare = [&](int x, int y, int outsideX, int outsideY) {
            ++edge;
            differs += BackgroundImage[x + 800 * y] != BackgroundImage[outsideX + 800 * outsideY];
        };
        for (int x = left; x <= right; ++x) {
            if (top > 0) compare(x, top, x, top - 1);
            compare(x, bottom, x, bottom + 1);
        }
        for (int y = top; y <= bottom; ++y) {
            compare(left, y, left - 1, y);
            compare(right, y, right + 1, y);
        }
        EXPECT_GE(differs * 10, edge * 9) << "hotspot " << i << ": its edge hardly differs from the panel outside";
    }
}

TEST_F(InterfacePicture, SliderZoneIsADarkGroove) {
    DecodeBackground();
    for (int y = 127; y <= 541; ++y)
        for (int x = 766; x <= 777; ++x) ASSERT_LT(Luma(BackgroundImage[x + 800 * y]), 80) << x << "," << y;
}

// The label's bright strokes, set in the font at some advance and place, match the button's bright
// pixels: the button carries its page's name.
TEST_F(InterfacePicture, EveryPageButtonCarriesItsPagesName) {
    DecodeBackground();
    InitFontTables();
    LoadHotspotRows();
    for (int page = 1; page <= 10; ++page) {
        std::string name = PageNameSourceTable[page];
        if (!name.empty() && name.back() == '.') name.pop_back();
        const int left = HotspotTable.x[page], top = HotspotTable.y[page];
        const int right = left + HotspotTable.width[page], bottom = top + HotspotTable.height[page];
        // Bright: well above the button face around it.
        std::vector<int> face;
        for (int x = left + 3; x <= right - 3; ++x) face.push_back(Luma(BackgroundImage[x + 800 * (top + 2)]));
        std::sort(face.begin(), face.end());
        const int threshold = face[face.size() / 2] + 60;
        const auto bright = [&](int x, int y) { return Luma(BackgroundImage[x + 800 * y]) > threshold; };
        double best = 0;
        for (int advance : {7, 8, 9})
            for (int dy = -4; dy <= 8; ++dy)
                for (int x0 = left - 20; x0 <= left + 60; ++x0) {
                    int ink = 0, hit = 0;
                    for (std::size_t c = 0; c < name.size(); ++c) {
                        const int column = (static_cast<unsigned char>(name[c]) - 32) * 9 + 1;
                        for (int r = 0; r < 12; ++r)
                            for (int k = 0; k < 9; ++k) {
                                if (FontStrip[r * FontStripWidth + column + k] != 7) continue;
                                const int x = x0 + static_cast<int>(c) * advance + k, y = top + dy + r;
                                ++ink;
                                hit += x >= left && x <= right && y >= top && y <= bottom && bright(x, y);
                            }
                    }
                    best = std::max(best, ink > 0 ? static_cast<double>(hit) / ink : 0.0);
                }
        EXPECT_GE(best, 0.9) << "page " << page << " '" << name << "'";
    }
}

}  // namespace
