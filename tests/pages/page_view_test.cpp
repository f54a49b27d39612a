// The page view on pages written by the test: where lines land, how rules are cut, what is text.
#include "pages/page_view.h"

#include <cmath>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "pages/scroll.h"
#include "support/program_state.h"

namespace {

// Differs from the black (0) behind text, so a pixel still holding it was not written, while a
// pixel holding 0 was.
constexpr std::uint32_t Marker = 0x00123456u;
const char Block[] = "\xDB";  // a full cell, so every drawn pixel shows

class PageViewTest : public ProgramTest {
protected:
    std::vector<std::string> lines;
    void SetUp() override {
        ProgramTest::SetUp();
        InitFontTables();
        // Filled last, so that nothing the set-up before it leaves in the frame buffer is taken
        // for drawing.
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
    }
    // Line i of the page is lines[i]; "<END>" follows the last.
    void Page(std::vector<std::string> text) {
        // Frees the strings of the page before. Entries of PageLines beyond the new "<END>" may
        // still point at them, so a draw has to stop at "<END>".
        lines = std::move(text);
        // PageLines holds bare pointers into these strings. Without the spare room a later
        // push_back could move the strings, and short ones keep their characters inside the string
        // object.
        lines.reserve(lines.size() + 8);
        lines.push_back("<END>");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            PageLines[i] = lines[i].c_str();
            LineColourTable[i][ShownPage] = 1;
        }
        // The count leaves "<END>" out: two lines of text give 2, and "<END>" has index 2.
        PageLineCount = static_cast<int>(lines.size()) - 1;
    }
    static std::uint32_t At(int x, int y) { return FrameBuffer[x + 800 * y]; }
    static bool RowTouched(int y) {
        for (int x = 0; x < 800; ++x)
            if (At(x, y) != Marker) return true;
        return false;
    }
    static std::uint32_t White() { return ColourVariantTable[7][1]; }
};

TEST_F(PageViewTest, LinesStartTwelvePixelsAboveTheBoxMovedByTheOffset) {
    Page(std::vector<std::string>(40, Block));
    SubLineOffset = 0;
    DrawPageView(1);
    for (int y = 150; y < 169; ++y) EXPECT_FALSE(RowTouched(y)) << "row " << y;
    EXPECT_EQ(At(29, 169), White()) << "the second line visited starts at row 169";
    EXPECT_EQ(At(29, 555), White()) << "the line 33 after the first shows rows 553..555";
    EXPECT_EQ(At(29, 553), White());
    EXPECT_FALSE(RowTouched(556));
    EXPECT_EQ(At(28, 300), Marker) << "text starts 5 pixels into the box";

    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
    lines[1] = "\xDC";  // the lower half: rows 6..11 of its cell
    // The assignment may put the characters elsewhere, so the pointer is taken again.
    PageLines[1] = lines[1].c_str();
    SubLineOffset = 12;
    DrawPageView(1);
    EXPECT_EQ(At(29, 169), 0u) << "with offset 12 the first line visited starts at row 169";
    EXPECT_EQ(At(29, 175), White());
}

TEST_F(PageViewTest, RulesStopShortOfTheBoxEdgesWhileTextDoesNot) {
    SubLineOffset = 6;  // line 1 at row 163: its rule row is 169
    Page({"", "<H1>"});
    DrawPageView(1);
    EXPECT_EQ(At(400, 169), Marker) << "a rule on row 169 is not drawn";
    Page({"", Block});
    DrawPageView(1);
    EXPECT_EQ(At(29, 169), White()) << "text on row 169 is drawn";

    std::vector<std::string> text(33, "");
    text[32] = "<H1>";
    Page(text);
    SubLineOffset = 8;  // line 32 at row 549: its rule row is 555
    DrawPageView(0);
    EXPECT_EQ(At(400, 555), Marker) << "a rule on row 555 is not drawn";
    text[32] = "<H2>";
    Page(text);
    SubLineOffset = 7;
    DrawPageView(0);
    // Column 400 is 375 columns into the rule, on the gradient's flat stretch of level 250 (0xFA).
    EXPECT_EQ(At(400, 554), 0xFAFAFAu) << "row 554 is inside";
}

TEST_F(PageViewTest, BarsLoseExactlyTheirRowsOutside170To554) {
    Page({"", "<H7>"});
    SubLineOffset = 6;  // line 1 at row 163: bar rows 166..172 with levels 50, 100, 150, 200, 150, 100, 50
    DrawPageView(1);
    // The cut rows take their levels with them: row 170 shows the bar's fifth level, 150, and does
    // not start again at 50.
    for (int y = 166; y <= 169; ++y) EXPECT_EQ(At(400, y), Marker) << "row " << y;
    EXPECT_EQ(At(400, 170), 150u << 16);
    EXPECT_EQ(At(400, 171), 100u << 16);
    EXPECT_EQ(At(400, 172), 50u << 16);
    EXPECT_EQ(At(24, 170), Marker) << "bars span columns 25..751";
    EXPECT_EQ(At(25, 170), 150u << 16);
    EXPECT_EQ(At(751, 170), 150u << 16);
    EXPECT_EQ(At(752, 170), Marker);
}

// With SubLineOffset 0 and the view from line 1, line 3 lies at rows 181..192: a rule on row 187, a bar
// on rows 184..190.
TEST_F(PageViewTest, EveryBarHasItsColourAndBrightestMiddleRow) {
    // A unit times a level puts the level into each channel the unit has. Levels stay below 256,
    // so none carries into the next channel: the middle row of <H10> is 0x010100 * 200 = 0xC8C800.
    const std::uint32_t unit[7] = {1u << 16, 1u << 8, 1u, 1u << 16 | 1u << 8, 1u << 16 | 1u, 1u << 8 | 1u, 0x010101u};
    const int levels[7] = {50, 100, 150, 200, 150, 100, 50};
    SubLineOffset = 0;
    for (int bar = 7; bar <= 13; ++bar) {
        Page({"", "", "", "<H" + std::to_string(bar) + ">"});
        DrawPageView(1);
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(At(300, 184 + r), unit[bar - 7] * static_cast<std::uint32_t>(levels[r]))
                << "H" << bar << " row " << r;
        EXPECT_EQ(At(300, 183), Marker);
        EXPECT_EQ(At(300, 191), Marker);
    }
}

TEST_F(PageViewTest, GradientsRampOneTo250AndBackDownTo2) {
    const std::uint32_t unit[4] = {0x010101u, 1u << 16, 1u << 8, 1u};
    SubLineOffset = 0;
    for (int rule = 2; rule <= 5; ++rule) {
        Page({"", "", "", "<H" + std::to_string(rule) + ">"});
        DrawPageView(1);
        const std::uint32_t u = unit[rule - 2];
        // At column 25 + j the level is j + 1 up to 250 at j = 249, stays 250 to j = 478, then is
        // 728 - j, which ends at 2 for j = 726.
        EXPECT_EQ(At(25, 187), 1 * u);
        EXPECT_EQ(At(25 + 249, 187), 250 * u);
        EXPECT_EQ(At(25 + 478, 187), 250 * u);
        EXPECT_EQ(At(25 + 479, 187), 249 * u);
        EXPECT_EQ(At(25 + 726, 187), 2 * u);
        EXPECT_EQ(At(25 + 727, 187), Marker);
        EXPECT_EQ(At(300, 186), Marker) << "one row only";
    }
    Page({"", "", "", "<H1>"});
    DrawPageView(1);
    EXPECT_EQ(At(25, 187), 0xFFFFFFu);
    EXPECT_EQ(At(751, 187), 0xFFFFFFu);
}

TEST_F(PageViewTest, RainbowFollowsTheSinesAtEveryPhase) {
    Page({"", "", "", "<H6>"});
    SubLineOffset = 0;
    // Keeps each channel within 1..249. Angle 0 gives 125, so the first pixel at phase 0 is
    // 0x7D7D7D.
    const auto channel = [](double a) { return static_cast<std::uint32_t>(std::nearbyint(std::sin(a) * 124 + 125)); };
    for (std::int32_t phase : {0, 14 * 1000, -2147483640}) {
        RainbowPhase = phase;
        DrawPageView(1);
        for (int j = 0; j < 727; ++j) {
            // Added as doubles, which hold the sum exactly even for a phase eight above the
            // smallest int32.
            const double t = j + static_cast<double>(phase);
            ASSERT_EQ(At(25 + j, 187), channel(0.002 * t) << 16 | channel(0.003 * t) << 8 | channel(0.001 * t))
                << "phase " << phase << " j " << j;
        }
    }
}

// The row kept from the last frame and moved on gives what a row worked out afresh does, for the program's
// 14 pixels a frame and for moves at the edges of what the kept row can give.
TEST_F(PageViewTest, RainbowDrawsTheSameWhateverWasDrawnBefore) {
    Page({"", "", "", "<H6>"});
    SubLineOffset = 0;
    const auto row = [] {
        return std::vector<std::uint32_t>(&FrameBuffer[25 + 187 * 800], &FrameBuffer[752 + 187 * 800]);
    };
    const auto fresh = [&row](std::int32_t phase) {
        // Without the reset this draw could itself start from a kept row, and the comparison would
        // prove nothing.
        ResetPageViewState();
        RainbowPhase = phase;
        DrawPageView(1);
        return row();
    };
    struct Case {
        std::int32_t from;
        std::int32_t by;
    };
    // The rule is 727 columns wide, so a move by 726 leaves one column in common and a move by 727
    // none. 2147483640 + 7 is the largest int32, so adding the two does not overflow.
    std::vector<Case> cases = {{0, 1},     {0, 14},  {500, 725}, {500, 726},     {500, 727},
                               {500, 728}, {500, 0}, {500, -1},  {2147483640, 7}};
    for (std::int32_t phase = 14; phase < 14 * 120; phase += 14) cases.push_back({phase - 14, 14});
    for (const Case& c : cases) {
        const std::int32_t to = c.from + c.by;
        fresh(c.from);
        RainbowPhase = to;
        DrawPageView(1);
        // Copied before fresh(to) draws over the same row.
        const std::vector<std::uint32_t> moved = row();
        ASSERT_EQ(moved, fresh(to)) << "from phase " << c.from << " to " << to;
    }
}

// The editors and the issue compiler's warnings know the rules as <H1> upwards, one number each.
TEST(RuleTags, CountFromH1InOrder) {
    for (int rule = 1; rule <= RuleKindCount; ++rule) {
        // Rules count from 1 and the table from 0.
        EXPECT_EQ(RuleTagTable[rule - 1], "<H" + std::to_string(rule) + ">");
        EXPECT_EQ(RuleOf(RuleTagTable[rule - 1]), rule);
    }
}

TEST_F(PageViewTest, NearlyRuleTagsAreText) {
    SubLineOffset = 0;
    for (const char* line : {"<h1>", " <H1>", "<H1> ", "<H0>", "<H00>"}) {
        // Without this the black cell of the line before would satisfy the check at row 181 even
        // if nothing were drawn.
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
        Page({"", "", "", line});
        DrawPageView(1);
        EXPECT_EQ(At(400, 187), Marker) << line << " draws no rule";
        EXPECT_EQ(At(29, 181), 0u) << line << " is drawn as a text cell";
    }
}

TEST_F(PageViewTest, NothingAtOrAfterTheEnd) {
    Page({Block, Block});
    // Fits in the room Page() reserved, so the pointers already in PageLines stay good.
    lines.push_back("<H1>");  // past "<END>": never drawn
    PageLines[3] = lines.back().c_str();
    SubLineOffset = 0;
    DrawPageView(2);
    EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), Marker), 480000) << "first line at the end";
    DrawPageView(0);
    EXPECT_EQ(At(29, 169), White());
    EXPECT_FALSE(RowTouched(181)) << "the <END> line is not drawn";
    EXPECT_FALSE(RowTouched(199)) << "nor a rule after it";
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Marker);
    Page({});
    DrawPageView(0);
    EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), Marker), 480000) << "<END> on line 0";
}

}  // namespace
