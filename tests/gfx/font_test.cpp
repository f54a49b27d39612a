// The colour variants and the text primitives.
#include "gfx/font.h"

#include <array>

#include "support/program_state.h"

namespace {

// Draws glyphs and text into a frame buffer filled with one marker colour, then finds what was
// painted by looking for pixels that no longer hold it. That works because the marker is none of
// the colours expected from the drawing. Changed counts such pixels in a rectangle and At reads a
// single one. Some tests check fixed areas and clip edges; others hold each drawn pixel against
// the glyph strip and the colour table. A test that draws several times refills the buffer before
// each drawing, or old pixels would be counted again.
constexpr std::uint32_t Marker = 0x00123456u;

class FontTest : public ProgramTest {
protected:
    void SetUp() override {
        // The base set-up comes first, then the font tables, and the marker last, so that the
        // buffer holds nothing but the marker when a test begins.
        ProgramTest::SetUp();
        InitFontTables();
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
    }
    static std::uint32_t At(int x, int y) { return FrameBuffer[x + 800 * y]; }
    // Pixels that differ from the marker inside the rectangle.
    static int Changed(int left, int top, int right, int bottom) {
        // The bounds are inclusive, and a rectangle whose right or bottom is less than its left or
        // top counts 0. Coordinates are not clipped, so they must lie on the 800 by 600 screen.
        int changed = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) changed += At(x, y) != Marker;
        return changed;
    }
};

TEST_F(FontTest, TintsTheFullGlyphBodyInAllTenVariants) {
    // Indexed by variant: entry 0 is black, 1 to 8 are the text colours, and 9 and 10 are the
    // tints that leave blank pixels alone.
    const std::array<std::uint32_t, 11> expected = {0,        0xFCFEFC, 0xFCB2B0, 0xB0FEB0, 0xB0B2FC, 0xB0B2B0,
                                                    0xFCFEB0, 0xFCB2FC, 0xB0FEFC, 0xFCCB7E, 0xFCFE7E};
    for (int variant = 0; variant < 11; ++variant) {
        EXPECT_EQ(ColourVariantTable[7][variant], expected[static_cast<std::size_t>(variant)]) << "variant " << variant;
        EXPECT_EQ(ColourVariantTable[0][variant], 0u) << "entry 0 is black in variant " << variant;
    }
}

TEST_F(FontTest, CodesBelow32DrawNothingButAdvance) {
    // The literal is split because a hex escape takes in as many hex digits as follow: written
    // together, the A would become part of the escape.
    DrawText(100, 100,
             "\x01\x1F"
             "A",
             0, 799, 0, 599, 1);
    // Two codes of 9 pixels each fill columns 100 to 117 without painting them, so the A begins at
    // 118.
    EXPECT_EQ(Changed(100, 100, 117, 111), 0);
    EXPECT_GT(Changed(118, 100, 126, 111), 0) << "the A lands 18 pixels in";
    EXPECT_EQ(Changed(127, 100, 140, 111), 0);
}

TEST_F(FontTest, BlankCellsPaintBlackInTextColoursAndNothingInStatusTints) {
    for (unsigned char code : {static_cast<unsigned char>(32), static_cast<unsigned char>(255)}) {
        for (int variant = 1; variant <= 10; ++variant) {
            std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
            DrawGlyph(50, 60, GlyphColumn(code), 0, 799, 0, 599, variant);
            // Counts black pixels inside the cell. Together with the count over the whole screen
            // below, this shows that the cell is painted fully and nothing beside it is touched.
            const int black = [] {
                int n = 0;
                for (int y = 60; y < 72; ++y)
                    for (int x = 50; x < 59; ++x) n += At(x, y) == 0;
                return n;
            }();
            // A cell is 9 * 12 = 108 pixels; variants 9 and 10 must leave it untouched.
            EXPECT_EQ(black, variant <= 8 ? 108 : 0) << "code " << int(code) << " variant " << variant;
            EXPECT_EQ(Changed(0, 0, 799, 599), variant <= 8 ? 108 : 0);
        }
    }
}

TEST_F(FontTest, ClipBoundsAreInclusiveOnAllFourSides) {
    struct Case {
        const char* name;
        int clipLeft, clipRight, clipTop, clipBottom;
        // The empty case has right and bottom at -1, which makes the area below (-1 - 0 + 1)
        // squared, or 0.
        int left, right, top, bottom;  // the part of the cell at (200, 300) that is drawn
    };
    const Case cases[] = {
        {"left edge on clip right", 0, 200, 0, 599, 200, 200, 300, 311},
        {"right edge on clip left", 208, 799, 0, 599, 208, 208, 300, 311},
        {"top on clip bottom", 0, 799, 0, 300, 200, 208, 300, 300},
        {"bottom on clip top", 0, 799, 311, 599, 200, 208, 311, 311},
        {"partly inside", 203, 205, 304, 309, 203, 205, 304, 309},
        {"wholly outside", 0, 199, 0, 599, 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
        // Code 219 is a solid block, so each pixel that is not clipped changes and the count
        // equals the visible area. "Partly inside" leaves 3 columns by 6 rows, 18 pixels.
        DrawGlyph(200, 300, GlyphColumn(219), c.clipLeft, c.clipRight, c.clipTop, c.clipBottom, 1);
        const int area = (c.right - c.left + 1) * (c.bottom - c.top + 1);
        EXPECT_EQ(Changed(0, 0, 799, 599), area) << c.name;
        if (area > 0) {
            // The same count inside the expected rectangle as on the whole screen places all
            // changes within it.
            EXPECT_EQ(Changed(c.left, c.top, c.right, c.bottom), area) << c.name;
        }
    }
}

TEST_F(FontTest, TextAdvancesNinePixelsAndDrawsEachGlyph) {
    DrawText(10, 20, "\xDB\xDB", 0, 799, 0, 599, 2);
    EXPECT_EQ(Changed(10, 20, 27, 31), 2 * 108);
    // The last pixel of the second cell is at 10 + 2 * 9 - 1 = 27 and 20 + 12 - 1 = 31; the column
    // after it must still be the marker.
    EXPECT_EQ(At(27, 31), ColourVariantTable[7][2]);
    EXPECT_EQ(At(28, 31), Marker);
}

// Each code from 32 to 255 as text draws its cell of the strip: whole in the text colours, its ink in the tints.
TEST_F(FontTest, TextDrawsTheGlyphOfEveryCode) {
    // Two text colours and the two tints cover both drawing rules without running through all ten
    // variants.
    for (int variant : {1, 6, 9, 10}) {
        for (int code = 32; code <= 255; ++code) {
            std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
            // Where char is signed, codes from 128 up become negative here, so this also checks
            // that DrawText finds their glyphs by the unsigned value.
            const char text[] = {static_cast<char>(code), '\0'};
            DrawText(100, 200, text, 0, 799, 0, 599, variant);
            for (int r = 0; r < 12; ++r)
                for (int k = 0; k < 9; ++k) {
                    const std::uint8_t p = FontStrip[r * FontStripWidth + GlyphColumn(code) + k];
                    const std::uint32_t expected = variant <= 8 || p != 0 ? ColourVariantTable[p][variant] : Marker;
                    ASSERT_EQ(At(100 + k, 200 + r), expected)
                        << "code " << code << " variant " << variant << " at " << k << "," << r;
                }
            // The glyph ends at column 108, so paint from 109 on would mean that the text ran past
            // its one character.
            ASSERT_EQ(Changed(109, 200, 130, 211), 0) << "code " << code;
        }
    }
}

TEST_F(FontTest, EmptyStringDrawsNothing) {
    DrawText(10, 20, "", 0, 799, 0, 599, 1);
    EXPECT_EQ(Changed(0, 0, 799, 599), 0);
}

TEST_F(FontTest, StatusTintsDrawOnlyTheInk) {
    DrawGlyph(10, 20, GlyphColumn('A'), 0, 799, 0, 599, 9);
    for (int y = 20; y < 32; ++y)
        for (int x = 10; x < 19; ++x) {
            // Screen coordinates are turned back into strip coordinates: row y - 20 of the strip,
            // and column x - 10 of the A's cell.
            const std::uint8_t p = FontStrip[(y - 20) * FontStripWidth + GlyphColumn('A') + x - 10];
            EXPECT_EQ(At(x, y), p == 0 ? Marker : ColourVariantTable[p][9]);
        }
}

TEST_F(FontTest, BeforeInitialisationTextColoursDrawBlackAndTintsNothing) {
    // SetUp has already filled the font tables, so they are cleared again to get the state before
    // initialisation.
    ResetFontState();
    DrawText(10, 20, "AB", 0, 799, 0, 599, 3);
    // Both cells are painted whole, 2 * 108 = 216 pixels, because the text colours draw blank
    // pixels too.
    EXPECT_EQ(Changed(10, 20, 27, 31), 216);
    EXPECT_EQ(At(15, 25), 0u);
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
    DrawText(10, 20, "AB", 0, 799, 0, 599, 10);
    // With the tables cleared no pixel counts as ink, so a tint has nothing to draw.
    EXPECT_EQ(Changed(0, 0, 799, 599), 0);
}

}  // namespace

namespace {

// Every cell in every variant, whole and clipped, against the per-pixel rule: a strip pixel p becomes
// ColourVariantTable[p][variant], drawn always in variants 1..8 and only where p is not 0 in 9 and 10.
TEST_F(FontTest, EveryCellInEveryVariantFollowsThePixelRule) {
    struct Clip {
        int left, right, top, bottom;
    };
    // The second clip cuts the cell at (100, 200) on all four sides and leaves 4 columns by 8
    // rows, so an error at one edge can't hide behind the full-screen case.
    for (const Clip& clip : {Clip{0, 799, 0, 599}, Clip{103, 106, 202, 209}}) {
        for (int variant = 1; variant <= 10; ++variant) {
            for (int code = 32; code <= 255; ++code) {
                std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
                const int column = GlyphColumn(code);
                DrawGlyph(100, 200, column, clip.left, clip.right, clip.top, clip.bottom, variant);
                for (int r = 0; r < 12; ++r)
                    for (int k = 0; k < 9; ++k) {
                        const int x = 100 + k, y = 200 + r;
                        const std::uint8_t p = FontStrip[r * FontStripWidth + column + k];
                        // The bounds themselves still belong to the visible part, so only
                        // coordinates beyond them count as clipped.
                        const bool clipped = x < clip.left || x > clip.right || y < clip.top || y > clip.bottom;
                        const bool drawn = !clipped && (variant <= 8 || p != 0);
                        // ASSERT stops at the first wrong pixel; with this many combinations, one
                        // broken rule would otherwise flood the output.
                        ASSERT_EQ(At(x, y), drawn ? ColourVariantTable[p][variant] : Marker)
                            << "code " << code << " variant " << variant << " at " << k << "," << r;
                    }
            }
        }
    }
}

}  // namespace
