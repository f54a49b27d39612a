// The drawings that no issue changes, each against its picture in tests/golden, pixel for pixel: the font in
// every tint, blended boxes, the cursor sprites and every rule kind.
// VORNALIS_UPDATE_GOLDEN=1 rewrites the pictures from what is drawn instead of comparing. A drawing that differs
// leaves itself and a picture of where it differs in the build tree, and the failure says where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/png_file.h"
#include "gfx/blend.h"
#include "gfx/cursor.h"
#include "gfx/font.h"
#include "gfx/layout.h"
#include "gfx/screen.h"
#include "pages/markup.h"
#include "support/program_state.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

bool Updating() {
    const char* update = std::getenv("VORNALIS_UPDATE_GOLDEN");
    return update != nullptr && *update != '\0' && std::string(update) != "0";
}

// Where the two pictures agree, the golden one darkened; where they differ, magenta.
Picture Difference(const Picture& golden, const Picture& drawn) {
    Picture diff = drawn;
    for (std::size_t i = 0; i < diff.pixels.size(); ++i)
        diff.pixels[i] = golden.pixels[i] == drawn.pixels[i] ? golden.pixels[i] >> 2 & 0x003F3F3Fu : 0x00FF00FFu;
    return diff;
}

void ExpectGolden(const std::string& name, const Picture& drawn) {
    const std::string golden = VORNALIS_GOLDEN_DIR "/" + name + ".png";
    if (Updating()) {
        std::string problem;
        ASSERT_TRUE(WritePng(golden, drawn.pixels.data(), drawn.width, drawn.height, problem))
            << golden << ": " << problem;
        return;
    }
    Picture want;
    ASSERT_TRUE(ReadPng(golden.c_str(), want.pixels, want.width, want.height))
        << golden << " cannot be read; VORNALIS_UPDATE_GOLDEN=1 writes it";
    const std::filesystem::path out = VORNALIS_GOLDEN_OUT;
    const std::string actual = (out / (name + ".png")).string();
    const std::string where = (out / (name + "-diff.png")).string();
    if (want.width == drawn.width && want.height == drawn.height && want.pixels == drawn.pixels) {
        // What an earlier failure left would only mislead.
        std::error_code ignored;
        std::filesystem::remove(actual, ignored);
        std::filesystem::remove(where, ignored);
        return;
    }
    std::filesystem::create_directories(out);
    std::string problem;
    ASSERT_TRUE(WritePng(actual, drawn.pixels.data(), drawn.width, drawn.height, problem)) << actual << ": " << problem;
    if (want.width != drawn.width || want.height != drawn.height) {
        ADD_FAILURE() << name << " is drawn " << drawn.width << " x " << drawn.height << ", its picture " << golden
                      << " is " << want.width << " x " << want.height << "; the drawing is in " << actual
                      << " (VORNALIS_UPDATE_GOLDEN=1 makes the drawing the picture)";
        return;
    }
    const Picture diff = Difference(want, drawn);
    ASSERT_TRUE(WritePng(where, diff.pixels.data(), diff.width, diff.height, problem)) << where << ": " << problem;
    const auto differing = std::count(diff.pixels.begin(), diff.pixels.end(), 0x00FF00FFu);
    ADD_FAILURE() << name << ": " << differing << " pixels differ from " << golden << "; the drawing is in " << actual
                  << ", the differing pixels in magenta in " << where
                  << " (VORNALIS_UPDATE_GOLDEN=1 makes the drawing the picture)";
}

Picture Crop(int x, int y, int width, int height) {
    Picture p{width, height, {}};
    for (int row = y; row < y + height; ++row)
        p.pixels.insert(p.pixels.end(), &FrameBuffer[x + row * ScreenWidth],
                        &FrameBuffer[x + width + row * ScreenWidth]);
    return p;
}

class Golden : public ProgramTest {};

// The strip's 224 glyphs, sixteen to a row, as text in each of the ten variants, over a blue that shows
// where a variant paints the cell's black and where it leaves it.
TEST_F(Golden, FontInEveryVariant) {
    InitFontTables();
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0x00203048u);
    constexpr int Columns = 16;
    constexpr int BlockWidth = Columns * GlyphWidth;
    constexpr int BlockHeight = GlyphCount / Columns * GlyphHeight;
    for (int variant = 1; variant < ColourVariants; ++variant) {
        const int left = (variant - 1) % 5 * BlockWidth;
        const int top = (variant - 1) / 5 * BlockHeight;
        for (int row = 0; row < GlyphCount / Columns; ++row) {
            std::string text;
            for (int k = 0; k < Columns; ++k) text += static_cast<char>(FirstGlyphCode + row * Columns + k);
            DrawText(left, top + row * GlyphHeight, text.c_str(), left, left + BlockWidth - 1, top,
                     top + BlockHeight - 1, variant);
        }
    }
    ExpectGolden("font", Crop(0, 0, 5 * BlockWidth, 2 * BlockHeight));
}

// Boxes of the interface's colours at weights from none to whole over a ramp of every channel, and the
// thinnest boxes: one column, one row, one pixel.
TEST_F(Golden, BlendedBoxes) {
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            FrameBuffer[x + y * ScreenWidth] = static_cast<std::uint32_t>(x * 255 / 199) << 16 |
                                               static_cast<std::uint32_t>(y * 255 / 99) << 8 |
                                               static_cast<std::uint32_t>((x + y) % 256);
    const int* colours[] = {ButtonGlowRgb, TabGlowRgb, TuneTabGlowRgb, PageMarkRgb, ThumbRgb};
    const int alphas[] = {0, 1, 64, ThumbAlpha, MarkAlpha, FullGlow, 128, 256};
    for (int c = 0; c < 5; ++c)
        for (int a = 0; a < 8; ++a)
            DrawBlendedBox(4 + a * 24, 4 + c * 16, 19, 11, alphas[a], colours[c][0], colours[c][1], colours[c][2]);
    DrawBlendedBox(4, 86, 0, 9, 200, 255, 255, 255);
    DrawBlendedBox(10, 86, 9, 0, 200, 255, 255, 255);
    DrawBlendedBox(24, 86, 0, 0, 200, 255, 255, 255);
    DrawBlendedBox(30, 86, -1, 9, 200, 255, 255, 255);
    ExpectGolden("blends", Crop(0, 0, 200, 100));
}

// The five sprites over a checker that shows what they leave, and the arrow over the screen's corner, where
// the top row and the left column are never drawn.
TEST_F(Golden, CursorSprites) {
    InitCursorSprites();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 144; ++x)
            FrameBuffer[x + y * ScreenWidth] = (x / 4 + y / 4) % 2 ? 0x00406080u : 0x00204060u;
    for (int sprite = 0; sprite < CursorSpriteCount; ++sprite)
        DrawSprite(static_cast<CursorSprite>(sprite), 24 + sprite * 24, 8);
    DrawSprite(ArrowSprite, -3, -5);
    ExpectGolden("cursors", Crop(0, 0, 144, 32));
}

// Rules 1..RuleKindCount, each on its own line with an empty line between, the rainbow at its first phase.
TEST_F(Golden, EveryRuleKind) {
    InitFontTables();
    std::vector<std::string> lines = {""};
    for (int rule = 1; rule <= RuleKindCount; ++rule) {
        lines.push_back(RuleTagTable[rule - 1]);
        lines.push_back("");
    }
    lines.push_back("<END>");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        PageLines[i] = lines[i].c_str();
        LineColourTable[i][ShownPage] = 1;
    }
    PageLineCount = static_cast<int>(lines.size()) - 1;
    SubLineOffset = 0;
    RainbowPhase = 0;
    DrawPageView(0);
    ExpectGolden("rules", Crop(TextBoxX, TextBoxY, TextBoxWidth + 1, 2 * RuleKindCount * LinePitch + LinePitch));
}

}  // namespace
