// The built-in pictures: their file format, the interface areas the program draws into, and its controls.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "gfx/blend.h"
#include "gfx/embedded_pictures.h"
#include "gfx/layout.h"
#include "pages/content_data.h"
#include "support/button_label.h"
#include "support/contrast.h"
#include "support/program_state.h"

namespace {

// Reads four bytes, lowest first: 36 F9 15 00 gives 0x15F936, which is 1440054. Widening before
// the shift keeps a high top byte out of the sign bit.
std::uint32_t U32(const unsigned char* file, int at) {
    return static_cast<std::uint32_t>(file[at]) | static_cast<std::uint32_t>(file[at + 1]) << 8 |
           static_cast<std::uint32_t>(file[at + 2]) << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
}
int U16(const unsigned char* file, int at) { return file[at] | file[at + 1] << 8; }

// Checks a 14-byte file header followed by a 40-byte info header, which is why the pixels start at
// 54. The positive height at 22 means that the bottom row is stored first, and the 0 at 30 means
// no compression.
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
    // The size is 54 + 3 * 800 * 600. A row takes 2400 bytes, already a multiple of four, so it
    // needs no padding.
    ASSERT_EQ(BackgroundBmpSize, 1440054u);
    ExpectBmpHeader(BackgroundBmp, BackgroundBmpSize, 1440000u, 2835u);
    // This file is two bytes longer than its header and pixels, and its image size field counts
    // those two as well.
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
            // Red is taken without a mask, so a stray bit in the top byte would make it exceed
            // blue and fail the check.
            const std::uint32_t red = p >> 16, green = p >> 8 & 0xFF, blue = p & 0xFF;
            ASSERT_TRUE(blue > red && blue > green && blue < 0x90) << "at " << x << "," << y;
        }
}

TEST_F(InterfacePicture, SplashIsAPictureNotAFlatColour) {
    DecodeSplash();
    std::vector<std::uint32_t> colours(SplashImage, SplashImage + ScreenPixels);
    // std::unique drops only neighbouring duplicates, so the copy must be sorted before the
    // distinct colours can be counted.
    std::sort(colours.begin(), colours.end());
    const auto distinct = std::unique(colours.begin(), colours.end()) - colours.begin();
    EXPECT_GT(distinct, 1000);
}

}  // namespace

namespace {

// Integer brightness from 0 to 255 with weights 3, 6 and 1 out of 10, so a grey keeps its own
// value.
int Luma(std::uint32_t p) { return static_cast<int>((p >> 16 & 0xFF) * 3 + (p >> 8 & 0xFF) * 6 + (p & 0xFF)) / 10; }

TEST_F(InterfacePicture, EveryHotspotIsADrawnControl) {
    DecodeBackground();
    LoadHotspotRows();
    for (int i = 1; i <= HotspotCount; ++i) {
        // The hotspot arrays are filled from index 1. Width and height reach to the last pixel, so
        // right and bottom still belong to the control.
        const int left = HotspotTable.x[i], top = HotspotTable.y[i];
        const int right = left + HotspotTable.width[i], bottom = top + HotspotTable.height[i];
        int edge = 0;
        int differs = 0;
        // Compares an edge pixel with its neighbour just outside. A corner is counted twice, once
        // for each side it belongs to.
        const auto compare = [&](int x, int y, int outsideX, int outsideY) {
            ++edge;
            differs += BackgroundImage[x + 800 * y] != BackgroundImage[outsideX + 800 * outsideY];
        };
        for (int x = left; x <= right; ++x) {
            // A control may touch the top of the screen, where there is no row above to compare.
            // The other three sides are read without a check, so a control has to end at least one
            // pixel before those screen edges.
            if (top > 0) compare(x, top, x, top - 1);
            compare(x, bottom, x, bottom + 1);
        }
        for (int y = top; y <= bottom; ++y) {
            compare(left, y, left - 1, y);
            compare(right, y, right + 1, y);
        }
        // Nine tenths of the comparisons must differ, kept in integers: a control of width 9 and
        // height 4 makes 30 of them and needs 27.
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

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values, and the list must not be empty.
double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A control's label or sign and the face around it, found on the plain picture: inside the control's
// three-pixel rim, the pixels that stand 2:1 or more from the control's median, darker or lighter; the face is
// what lies there two and three pixels out from the label.
struct LabelPixels {
    // Both lists hold x + 800 * y, so positions found on one picture can be looked up in any
    // buffer of the same size.
    std::vector<int> label;
    std::vector<int> face;
};

LabelPixels FindLabel(const std::uint32_t* picture, int left, int top, int right, int bottom) {
    std::vector<double> all;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) all.push_back(Luminance(picture[x + 800 * y]));
    const double median = Median(all);
    left += 3, top += 3, right -= 3, bottom -= 3;
    const auto isLabel = [&](int x, int y) { return Contrast(Luminance(picture[x + 800 * y]), median) >= 2.0; };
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

// Reads FrameBuffer and not the plain picture, so the same positions measure whatever has been
// blended over them.
double MedianLuminance(const std::vector<int>& pixels) {
    std::vector<double> values;
    for (int at : pixels) values.push_back(Luminance(FrameBuffer[at]));
    return Median(values);
}

// The contrast the blends leave between two colours: every box pulls both towards its own colour, so no label
// can stand out by more than what they leave of white against black.
struct Box {
    int alpha;
    const int* rgb;
};
double ContrastThrough(std::uint32_t a, std::uint32_t b, const std::vector<Box>& boxes) {
    FrameBuffer[0] = a;
    FrameBuffer[1] = b;
    for (const Box& box : boxes) DrawBlendedBox(0, 0, 1, 0, box.alpha, box.rgb[0], box.rgb[1], box.rgb[2]);
    return Contrast(Luminance(FrameBuffer[0]), Luminance(FrameBuffer[1]));
}

// A control's states: the mark it wears when chosen (none for the exit tab and the arrows) and its full glow.
struct LabelledControl {
    int hotspot;
    const int* mark;
};

// Every control that carries a label or a sign, with the mark it wears when selected.
std::vector<LabelledControl> LabelledControls() {
    std::vector<LabelledControl> controls;
    for (int page = 1; page <= PageCount; ++page)
        controls.push_back({PageButton(page), page <= ListedPages ? PageMarkRgb : ButtonMarkRgb});
    for (int tune = 1; tune <= TuneCount; ++tune) controls.push_back({FirstTuneTab + tune - 1, TuneMarkRgb});
    controls.push_back({MuteTab, MuteMarkRgb});
    for (int id : {ExitTab, ArrowUp, ArrowDown}) controls.push_back({id, nullptr});
    return controls;
}

struct LabelState {
    const char* name;
    bool marked;
    bool hovered;
    double least;
};
// A control stands out from what surrounds it by 3:1 in every state; its plain label reads as text does.
constexpr double ControlContrast = 3.0;
const LabelState LabelStateTable[] = {{"plain", false, false, 7.0},
                                      {"marked", true, false, 4.5},
                                      {"hovered", false, true, 4.5},
                                      {"marked and hovered", true, true, ControlContrast}};

// Each label or sign against its face, with the selection mark and the full hover glow laid over the picture
// by the program's own blend, in the order the frame draws them. Where the two boxes together leave less than
// 3:1 between white and black, the label must reach what they leave.
TEST_F(InterfacePicture, LabelsStandOutInEveryState) {
    DecodeBackground();
    for (const LabelledControl& control : LabelledControls()) {
        const HotspotRow& row = HotspotRowTable[control.hotspot - 1];
        const LabelPixels pixels = FindLabel(BackgroundImage, row.x, row.y, row.x + row.width, row.y + row.height);
        ASSERT_FALSE(pixels.label.empty()) << "hotspot " << control.hotspot << " has no label";
        ASSERT_FALSE(pixels.face.empty()) << "hotspot " << control.hotspot << " has no face around its label";
        std::string figures;
        for (const LabelState& state : LabelStateTable) {
            if (state.marked && control.mark == nullptr) continue;
            std::vector<Box> boxes;
            if (state.marked) boxes.push_back({MarkAlpha, control.mark});
            const int glow[3] = {row.red, row.green, row.blue};
            if (state.hovered) boxes.push_back({FullGlow, glow});
            const double best = ContrastThrough(0xFFFFFF, 0x000000, boxes);
            std::copy(std::begin(BackgroundImage), std::end(BackgroundImage), std::begin(FrameBuffer));
            for (const Box& box : boxes)
                DrawBlendedBox(row.x, row.y, row.width, row.height, box.alpha, box.rgb[0], box.rgb[1], box.rgb[2]);
            const double ratio = Contrast(MedianLuminance(pixels.label), MedianLuminance(pixels.face));
            EXPECT_GE(ratio, std::min(state.least, best) - 1e-9) << "hotspot " << control.hotspot << ", " << state.name;
            figures += std::string(" ") + state.name + " " + std::to_string(ratio).substr(0, 4) + " (at most " +
                       std::to_string(best).substr(0, 4) + ");";
        }
        std::cout << "hotspot " << control.hotspot << ":" << figures << "\n";
    }
}

// Each control's edge against the deck just outside it, side by side, with the mark and the full glow laid over
// the control as the frame lays them: the key stands out from what surrounds it by 3:1 in every state.
TEST_F(InterfacePicture, ControlsStandOutFromTheDeckInEveryState) {
    DecodeBackground();
    for (const LabelledControl& control : LabelledControls()) {
        const HotspotRow& row = HotspotRowTable[control.hotspot - 1];
        const int x0 = row.x, y0 = row.y, x1 = row.x + row.width, y1 = row.y + row.height;
        // The edge pixels of each side, and the pixels one step outside them.
        std::vector<std::pair<std::vector<int>, std::vector<int>>> sides(4);
        for (int x = x0 + 1; x < x1; ++x) {
            if (y0 > 0) sides[0].first.push_back(x + 800 * y0), sides[0].second.push_back(x + 800 * (y0 - 1));
            sides[1].first.push_back(x + 800 * y1), sides[1].second.push_back(x + 800 * (y1 + 1));
        }
        for (int y = y0 + 1; y < y1; ++y) {
            sides[2].first.push_back(x0 + 800 * y), sides[2].second.push_back(x0 - 1 + 800 * y);
            sides[3].first.push_back(x1 + 800 * y), sides[3].second.push_back(x1 + 1 + 800 * y);
        }
        for (const LabelState& state : LabelStateTable) {
            if (state.marked && control.mark == nullptr) continue;
            std::copy(std::begin(BackgroundImage), std::end(BackgroundImage), std::begin(FrameBuffer));
            if (state.marked)
                DrawBlendedBox(row.x, row.y, row.width, row.height, MarkAlpha, control.mark[0], control.mark[1],
                               control.mark[2]);
            if (state.hovered)
                DrawBlendedBox(row.x, row.y, row.width, row.height, FullGlow, row.red, row.green, row.blue);
            for (std::size_t side = 0; side < sides.size(); ++side) {
                if (sides[side].first.empty()) continue;
                const double ratio = Contrast(MedianLuminance(sides[side].first), MedianLuminance(sides[side].second));
                EXPECT_GE(ratio, ControlContrast)
                    << "hotspot " << control.hotspot << ", " << state.name << ", side " << side;
            }
        }
    }
}

// The page numbers beside the buttons, against the gutter they stand in.
TEST_F(InterfacePicture, PageNumbersStandOutFromTheirGutter) {
    DecodeBackground();
    std::copy(std::begin(BackgroundImage), std::end(BackgroundImage), std::begin(FrameBuffer));
    for (int page = 1; page <= ListedPages; ++page) {
        const HotspotRow& row = HotspotRowTable[page - 1];
        const int x0 = page <= ListedPagesPerColumn ? row.x - PageNumberGap - PageNumberWidth
                                                    : row.x + row.width + PageNumberGap + 1;
        const LabelPixels pixels =
            FindLabel(BackgroundImage, x0 - 3, row.y, x0 + PageNumberWidth + 2, row.y + row.height);
        ASSERT_FALSE(pixels.label.empty()) << "page " << page << " has no number";
        const double ratio = Contrast(MedianLuminance(pixels.label), MedianLuminance(pixels.face));
        EXPECT_GE(ratio, ControlContrast) << "page " << page;
        std::cout << "page number " << page << ": " << ratio << "\n";
    }
}

// The thumb is the box the scroll bar lays over its track, and the slider's glow over that while the pointer is
// near: it stands out from the track as far as those boxes let it on any plain track when it glows, and nearly
// as far at rest (black serves the glowing thumb best; at rest a cyan track would gain 2 %).
TEST_F(InterfacePicture, ThumbStandsOutFromItsTrackAllTheBoxesAllow) {
    DecodeBackground();
    for (int glow : {0, FullGlow}) {
        std::vector<Box> boxes = {{ThumbAlpha, ThumbRgb}};
        if (glow > 0) boxes.push_back({glow, SliderHighlightRgb});
        double best = 1.0;
        for (std::uint32_t track : {0x000000u, 0x0000FFu, 0x00FF00u, 0x00FFFFu, 0xFF0000u, 0xFFFFFFu}) {
            FrameBuffer[0] = track;
            FrameBuffer[1] = track;
            for (const Box& box : boxes) DrawBlendedBox(1, 0, 0, 0, box.alpha, box.rgb[0], box.rgb[1], box.rgb[2]);
            best = std::max(best, Contrast(Luminance(FrameBuffer[0]), Luminance(FrameBuffer[1])));
        }
        std::copy(std::begin(BackgroundImage), std::end(BackgroundImage), std::begin(FrameBuffer));
        for (const Box& box : boxes)
            DrawBlendedBox(ThumbX, ThumbY, ThumbWidth, ThumbHeight, box.alpha, box.rgb[0], box.rgb[1], box.rgb[2]);
        double least = 21.0;
        for (int y = ThumbY; y <= ThumbY + ThumbHeight; ++y)
            for (int x = ThumbX; x <= ThumbX + ThumbWidth; ++x) {
                const double track = Luminance(BackgroundImage[x + 800 * (y + ThumbTravel)]);
                least = std::min(least, Contrast(Luminance(FrameBuffer[x + 800 * y]), track));
            }
        EXPECT_GE(least, glow > 0 ? best - 1e-9 : 0.98 * best) << "slider glow " << glow;
        std::cout << "thumb against its track, slider glow " << glow << ": " << least << " (at most " << best << ")\n";
    }
}

}  // namespace

namespace {

// Inclusive bounds of pixels.
struct Bounds {
    int left = 800, top = 600, right = -1, bottom = -1;
    void Add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

Bounds LabelInk(const HotspotRow& row) {
    Bounds ink;
    for (int at : FindLabel(BackgroundImage, row.x, row.y, row.x + row.width, row.y + row.height).label)
        ink.Add(at % 800, at / 800);
    return ink;
}

bool Dark(std::uint32_t p) { return Luma(p) < 24; }
bool Blue(std::uint32_t p) { return (p & 0xFF) > (p >> 16 & 0xFF) && (p & 0xFF) > (p >> 8 & 0xFF); }

// The interface's grid as layout.h has it, on the picture: each column's labels sit alike in their buttons, the
// page numbers stand in a gutter beside each column whose outer edge on the right is the help button's, the
// status field reaches its margin beyond the text on every side, and page text keeps its margin on every page.
TEST_F(InterfacePicture, GridOfTheLayoutHoldsOnThePicture) {
    DecodeBackground();
    InitFontTables();
    // Labels: the same room above and below the capitals in every page button.
    for (int page = 1; page <= ListedPages; ++page) {
        const HotspotRow& row = HotspotRowTable[page - 1];
        const Bounds ink = LabelInk(row);
        const int above = ink.top - row.y, below = row.y + row.height - ink.bottom;
        EXPECT_LE(std::abs(above - below), 1) << "page " << page << ": " << above << " above, " << below << " below";
        EXPECT_EQ(above, LabelInk(HotspotRowTable[0]).top - HotspotRowTable[0].y) << "page " << page;
    }
    // Page numbers: a dark gutter beside each column, level with its buttons.
    for (int column = 0; column < 2; ++column) {
        const HotspotRow& first = HotspotRowTable[column * ListedPagesPerColumn];
        const HotspotRow& last = HotspotRowTable[(column + 1) * ListedPagesPerColumn - 1];
        const int x0 =
            column == 0 ? first.x - PageNumberGap - PageNumberWidth : first.x + first.width + PageNumberGap + 1;
        for (int y : {first.y, last.y + last.height})
            for (int x : {x0, x0 + PageNumberWidth - 1})
                EXPECT_TRUE(Dark(BackgroundImage[x + 800 * y]))
                    << "column " << column << " gutter at " << x << "," << y;
        if (column == 1) {
            const HotspotRow& help = HotspotRowTable[HelpButton - 1];
            EXPECT_EQ(x0 + PageNumberWidth - 1, help.x + help.width) << "the right column ends where the help key does";
        }
    }
    // The status field: its text's ink box grown by the margin is blue, the pixel beyond it dark.
    const Bounds ink{StatusLeft + 1, StatusLineRowTable[0] + 2, StatusRight,
                     StatusLineRowTable[StatusLineCount - 1] + 8};
    const Bounds field{ink.left - StatusFieldMargin, ink.top - StatusFieldMargin, ink.right + StatusFieldMargin,
                       ink.bottom + StatusFieldMargin};
    const int midX = (field.left + field.right) / 2, midY = (field.top + field.bottom) / 2;
    for (const auto& [x, y, outX, outY] : {std::array<int, 4>{field.left, midY, field.left - 1, midY},
                                           {field.right, midY, field.right + 1, midY},
                                           {midX, field.top, midX, field.top - 1},
                                           {midX, field.bottom, midX, field.bottom + 1}}) {
        EXPECT_TRUE(Blue(BackgroundImage[x + 800 * y])) << "the field at " << x << "," << y;
        EXPECT_TRUE(Dark(BackgroundImage[outX + 800 * outY])) << "past the field at " << outX << "," << outY;
    }
}

// Every page's text starts a character in, PageTextX + a cell from the box: the same left margin on every page.
TEST_F(InterfacePicture, EveryPageKeepsTheLeftMargin) {
    LoadContentTable();
    for (int page = 1; page <= PageCount; ++page)
        for (int i = 1; i < PageSourceTable[page].count - 1; ++i) {
            const std::string line = PageSourceTable[page].lines[i];
            if (line.empty() || line[0] == '<') continue;
            EXPECT_EQ(line[0], ' ') << "page " << page << " line " << i << ": " << line;
        }
}

}  // namespace
