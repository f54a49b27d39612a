// The built-in pictures: their file format, the interface areas the program draws into, and its controls.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/blend.h"
#include "gfx/embedded_pictures.h"
#include "gfx/layout.h"
#include "pages/content_data.h"
#include "support/button_label.h"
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

// Each page button reads exactly its page's name, without its full stop, in the program's own font.
TEST_F(InterfacePicture, EveryPageButtonCarriesItsPagesName) {
    DecodeBackground();
    InitFontTables();
    for (int page = 1; page <= ListedPages; ++page) {
        std::string name = PageNameSourceTable[page];
        if (!name.empty() && name.back() == '.') name.pop_back();
        const HotspotRow& row = HotspotRowTable[page - 1];
        const button_label::Reading reading =
            button_label::ReadLabel(BackgroundImage, row.x, row.y, row.x + row.width, row.y + row.height, name);
        EXPECT_EQ(reading.wrong, 0) << "page " << page << " '" << name << "': at the nearest advance, "
                                    << reading.advance << ", " << reading.wrong << " pixels differ";
    }
}

}  // namespace

namespace {

// Relative luminance of a 0x00RRGGBB pixel, as the web's accessibility guidelines define it.
double Luminance(std::uint32_t p) {
    const auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p >> 16 & 0xFF) + 0.7152 * linear(p >> 8 & 0xFF) + 0.0722 * linear(p & 0xFF);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A control's label and the face around it, found on the plain picture. The label is light on a darker face
// (the only way the fixed glows leave it legible): inside the control's three-pixel rim, the pixels at least
// twice as bright, in contrast terms, as the control's median; the face is what lies there two and three
// pixels out from the label.
struct LabelPixels {
    std::vector<int> label;
    std::vector<int> face;
};

LabelPixels FindLabel(const std::uint32_t* picture, int left, int top, int right, int bottom) {
    std::vector<double> all;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) all.push_back(Luminance(picture[x + 800 * y]));
    const double median = Median(all);
    left += 3, top += 3, right -= 3, bottom -= 3;
    const auto isLabel = [&](int x, int y) {
        const double l = Luminance(picture[x + 800 * y]);
        return l > median && Contrast(l, median) >= 2.0;
    };
    LabelPixels found;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (isLabel(x, y)) {
                found.label.push_back(x + 800 * y);
                continue;
            }
            int nearest = 4;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= left && nx <= right && ny >= top && ny <= bottom && isLabel(nx, ny))
                        nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                }
            if (nearest >= 2 && nearest <= 3) found.face.push_back(x + 800 * y);
        }
    return found;
}

double MedianLuminance(const std::vector<int>& pixels) {
    std::vector<double> values;
    for (int at : pixels) values.push_back(Luminance(FrameBuffer[at]));
    return Median(values);
}

struct LabelledControl {
    int hotspot;
    const int (&mark)[3];
};

// Every control that carries a label, with the mark it wears when selected.
std::vector<LabelledControl> LabelledControls() {
    std::vector<LabelledControl> controls;
    for (int page = 1; page <= PageCount; ++page)
        controls.push_back({PageButton(page), page <= ListedPages ? PageMarkRgb : ButtonMarkRgb});
    for (int tune = 1; tune <= TuneCount; ++tune) controls.push_back({FirstTuneTab + tune - 1, TuneMarkRgb});
    return controls;
}

struct LabelState {
    const char* name;
    bool marked;
    bool hovered;
    double least;
};

const LabelState LabelStateTable[] = {{"plain", false, false, 7.0},
                                      {"marked", true, false, 4.5},
                                      {"hovered", false, true, 4.0},
                                      {"marked and hovered", true, true, 2.3}};

// Each label against its face, with the selection mark and the full hover glow laid over the picture by the
// program's own blend, in the order the frame draws them.
TEST_F(InterfacePicture, LabelsStayLegibleUnderTheirMarksAndGlows) {
    DecodeBackground();
    for (const LabelledControl& control : LabelledControls()) {
        const HotspotRow& row = HotspotRowTable[control.hotspot - 1];
        const LabelPixels pixels = FindLabel(BackgroundImage, row.x, row.y, row.x + row.width, row.y + row.height);
        ASSERT_FALSE(pixels.label.empty()) << "hotspot " << control.hotspot << " has no label";
        ASSERT_FALSE(pixels.face.empty()) << "hotspot " << control.hotspot << " has no face around its label";
        for (const LabelState& state : LabelStateTable) {
            std::copy(std::begin(BackgroundImage), std::end(BackgroundImage), std::begin(FrameBuffer));
            if (state.marked)
                DrawBlendedBox(row.x, row.y, row.width, row.height, MarkAlpha, control.mark[0], control.mark[1],
                               control.mark[2]);
            if (state.hovered)
                DrawBlendedBox(row.x, row.y, row.width, row.height, FullGlow, row.red, row.green, row.blue);
            const double ratio = Contrast(MedianLuminance(pixels.label), MedianLuminance(pixels.face));
            EXPECT_GE(ratio, state.least) << "hotspot " << control.hotspot << ", " << state.name;
        }
    }
}

}  // namespace
