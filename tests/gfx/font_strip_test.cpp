// The built-in glyph strip: its layout, the solid shade and block cells, box lines that join, crisp printable ASCII
// and capitals of one height.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "gfx/font.h"

namespace {

class FontStripTest : public ::testing::Test {
protected:
    void SetUp() override { InitFontTables(); }
    static int Pixel(int code, int column, int row) {
        return FontStrip[row * FontStripWidth + GlyphColumn(code) + column];
    }
    // Lit rows of a cell's column, or lit columns of a cell's row.
    static std::set<int> LitRows(int code, int column) {
        std::set<int> lit;
        for (int row = 0; row < 12; ++row)
            if (Pixel(code, column, row) != 0) lit.insert(row);
        return lit;
    }
    static std::set<int> LitColumns(int code, int row) {
        std::set<int> lit;
        for (int column = 0; column < 9; ++column)
            if (Pixel(code, column, row) != 0) lit.insert(column);
        return lit;
    }
};

TEST_F(FontStripTest, IsTwelveRowsOf2048WithEmptyMargins) {
    EXPECT_EQ(GlyphColumn(32), 1) << "one empty column, then the cells of codes 32..255, 9 columns each";
    EXPECT_EQ(GlyphColumn(255), 2008);
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(FontStrip[row * FontStripWidth], 0);
        for (int column = 2017; column < 2048; ++column) ASSERT_EQ(FontStrip[row * FontStripWidth + column], 0);
    }
    for (int i = 0; i < 12 * FontStripWidth; ++i) ASSERT_LE(FontStrip[i], 7);
}

TEST_F(FontStripTest, EveryPrintableCodeHasInkAndTheBlanksHaveNone) {
    for (int code = 33; code <= 254; ++code) {
        int lit = 0;
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 9; ++column) lit += Pixel(code, column, row) != 0;
        EXPECT_GT(lit, 0) << "code " << code;
    }
    for (int code : {32, 255})
        for (int row = 0; row < 12; ++row) EXPECT_TRUE(LitColumns(code, row).empty()) << "code " << code;
}

TEST_F(FontStripTest, ShadesBlockAndHalvesAreSolidCells) {
    struct Solid {
        int code;
        int level;
        int left, right, top, bottom;  // the lit part, inclusive; the rest is 0
    };
    const Solid cells[] = {{176, 2, 0, 8, 0, 11}, {177, 1, 0, 8, 0, 11}, {178, 5, 0, 8, 0, 11}, {219, 7, 0, 8, 0, 11},
                           {220, 7, 0, 8, 6, 11}, {221, 7, 0, 3, 0, 11}, {222, 7, 5, 8, 0, 11}, {223, 7, 0, 8, 0, 5}};
    for (const Solid& cell : cells)
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 9; ++column) {
                const bool inside =
                    column >= cell.left && column <= cell.right && row >= cell.top && row <= cell.bottom;
                ASSERT_EQ(Pixel(cell.code, column, row), inside ? cell.level : 0)
                    << "code " << cell.code << " at " << column << "," << row;
            }
}

// Arms of the box-drawing characters 179..218, up, down, left, right: 0 none, 1 single, 2 double.
struct Arms {
    int code, up, down, left, right;
};
const Arms BoxTable[] = {{179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
                         {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
                         {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
                         {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
                         {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
                         {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
                         {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
                         {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1}};

TEST_F(FontStripTest, BoxArmsReachTheCellEdgesTheyShould) {
    for (const Arms& box : BoxTable) {
        EXPECT_EQ(LitColumns(box.code, 0).size(), static_cast<std::size_t>(box.up)) << "top edge of " << box.code;
        EXPECT_EQ(LitColumns(box.code, 11).size(), static_cast<std::size_t>(box.down)) << "bottom edge of " << box.code;
        EXPECT_EQ(LitRows(box.code, 0).size(), static_cast<std::size_t>(box.left)) << "left edge of " << box.code;
        EXPECT_EQ(LitRows(box.code, 8).size(), static_cast<std::size_t>(box.right)) << "right edge of " << box.code;
    }
}

TEST_F(FontStripTest, AdjacentBoxCellsJoinWithoutSeams) {
    for (const Arms& a : BoxTable)
        for (const Arms& b : BoxTable) {
            if (a.right != 0 && a.right == b.left) {
                ASSERT_EQ(LitRows(a.code, 8), LitRows(b.code, 0)) << a.code << " beside " << b.code;
            }
            if (a.down != 0 && a.down == b.up) {
                ASSERT_EQ(LitColumns(a.code, 11), LitColumns(b.code, 0)) << a.code << " above " << b.code;
            }
        }
    // The shades and the block tile too: full rows and columns on every edge.
    for (int code : {176, 177, 178, 219}) {
        EXPECT_EQ(LitColumns(code, 0).size(), 9u);
        EXPECT_EQ(LitRows(code, 0).size(), 12u);
    }
}

// Printable ASCII is drawn in crisp pixels: a quarter of a glyph's ink at most is an in-between grey, and none is
// the olive palette entry 6, which shows as a fringe up close.
TEST_F(FontStripTest, PrintableAsciiIsCrisp) {
    for (int code = 33; code <= 126; ++code) {
        int ink = 0, between = 0, olive = 0;
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 9; ++column) {
                const int p = Pixel(code, column, row);
                ink += p != 0;
                between += p != 0 && p != 7;
                olive += p == 6;
            }
        EXPECT_LE(between * 4, ink) << "code " << code << ": " << between << " of " << ink << " ink pixels in between";
        EXPECT_EQ(olive, 0) << "code " << code;
    }
}

// The capitals stand on one cap line and one baseline, and an accented capital is its plain letter there, with
// the accent above the cap line or the cedilla below the baseline.
TEST_F(FontStripTest, AccentedCapitalsStandAsTallAsPlainOnes) {
    const auto inkRows = [](int code) {
        std::set<int> rows;
        for (int column = 0; column < 9; ++column) {
            const std::set<int> lit = LitRows(code, column);
            rows.insert(lit.begin(), lit.end());
        }
        return rows;
    };
    const int capLine = *inkRows('A').begin(), baseline = *inkRows('A').rbegin();
    for (int code = 'A'; code <= 'Z'; ++code) {
        EXPECT_EQ(*inkRows(code).begin(), capLine) << static_cast<char>(code);
        EXPECT_EQ(*inkRows(code).rbegin(), baseline) << static_cast<char>(code);
    }
    struct Accented {
        int code;
        char plain;
    };
    const Accented accented[] = {{128, 'C'}, {142, 'A'}, {143, 'A'}, {144, 'E'}, {153, 'O'}, {154, 'U'}, {165, 'N'}};
    for (const Accented& a : accented)
        for (int row = capLine; row <= baseline; ++row)
            EXPECT_EQ(LitColumns(a.code, row), LitColumns(a.plain, row)) << "code " << a.code << ", row " << row;
    // The ligature has no plain letter, but the same height.
    const std::set<int> ae = inkRows(146);
    EXPECT_EQ(*ae.begin(), capLine);
    EXPECT_EQ(*ae.rbegin(), baseline);
}

}  // namespace
