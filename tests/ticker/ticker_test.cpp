// The scroll text: one pixel a frame, colour codes hidden and applied, the wrap through the empty window.
#include "ticker/ticker.h"

#include <string>
#include <vector>

#include "support/program_state.h"

namespace {

// Shares the reset program state of ProgramTest and adds the glyph tables, which the drawing
// reads. The helpers look at rows 569 to 580, the twelve rows a line of text drawn at y 569
// covers.
class TickerTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        InitFontTables();
    }
    // Whether column x of the strip holds anything but black.
    static bool Inked(int x) {
        for (int y = 569; y < 581; ++y)
            if (FrameBuffer[x + 800 * y] != 0) return true;
        return false;
    }
    // Takes the topmost lit pixel of the column, or 0 when the column is black, so an undrawn
    // glyph cannot pass for a coloured one.
    static std::uint32_t Colour(int x) {
        for (int y = 569; y < 581; ++y)
            if (FrameBuffer[x + 800 * y] != 0) return FrameBuffer[x + 800 * y];
        return 0;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Without the clearing, ink of earlier frames could stay in the buffer and be taken
            // for the last frame's.
            std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
            UpdateTicker();
        }
    }
};

// The shift counts down from 7 to 0 before the position steps on, so updates 1 to 8 share position
// 1 and update 9 gives {2, 7}.
TEST_F(TickerTest, MovesOnePixelAFrameAndOneCharacterEveryEight) {
    SetScrollText(std::string(101, ' ').c_str());
    AppendScrollText("\xDB rest");
    std::vector<std::pair<int, int>> state;
    for (int i = 0; i < 10; ++i) {
        UpdateTicker();
        state.emplace_back(TickerPos, TickerShift);
    }
    EXPECT_EQ(state, (std::vector<std::pair<int, int>>{
                         {1, 7}, {1, 6}, {1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 7}, {2, 6}}));
}

TEST_F(TickerTest, FirstCharacterReachesTheRightEdgeInFrame64) {
    SetScrollText(std::string(101, ' ').c_str());
    AppendScrollText("\xDB\xDB\xDB");
    Frames(1);
    EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), 0u), 480000)
        << "the first frame draws nothing";
    // With the first frame this makes 63, the last one before ink shows. Frame 64 completes eight
    // characters of eight steps, hence position 8 and shift 0, and lights only column 753, the
    // right clip edge.
    Frames(62);
    EXPECT_FALSE(Inked(753));
    Frames(1);
    EXPECT_EQ(TickerPos, 8);
    EXPECT_EQ(TickerShift, 0) << "frame 64 drew with TickerShift 1";
    EXPECT_TRUE(Inked(753));
    EXPECT_FALSE(Inked(752));
    EXPECT_FALSE(Inked(754));
}

TEST_F(TickerTest, CodesAreHiddenAndColourWhatFollows) {
    // Each character takes a cell of 8 pixels, codes included: {R} fills cells 0 to 2 and its
    // block is cell 3, {B} cells 4 to 6 and its block 7, {x} cells 8 to 10 and its block 11.
    DrawTickerText(24, 569,
                   "{R}\xDB{B}\xDB{x}\xDB"
                   "\xDB\xDB\xDB",
                   24, 753, 0, 600);
    EXPECT_FALSE(Inked(24 + 8 * 0)) << "a code leaves its cells undrawn";
    EXPECT_FALSE(Inked(24 + 8 * 2 + 4));
    EXPECT_EQ(Colour(24 + 8 * 3 + 1), ColourVariantTable[7][2]) << "red after {R}";
    EXPECT_EQ(Colour(24 + 8 * 7 + 1), ColourVariantTable[7][4]) << "blue after {B}";
    EXPECT_FALSE(Inked(24 + 8 * 8 + 1)) << "any brace triple is hidden";
    EXPECT_EQ(Colour(24 + 8 * 11 + 1), ColourVariantTable[7][4]) << "{x} leaves the colour";
}

TEST_F(TickerTest, CodeInTheLastThreePositionsIsNotApplied) {
    TickerDrawColour = 1;
    // The brace is at index 1 of 4 characters, within the last three, so the colour stays 1. One
    // more character makes the length 5, the last three begin at index 2, and the code sets colour
    // 3.
    DrawTickerText(24, 569, "\xDB{G}", 24, 753, 0, 600);
    EXPECT_EQ(TickerDrawColour, 1);
    DrawTickerText(24, 569, "\xDB{G}\xDB", 24, 753, 0, 600);
    EXPECT_EQ(TickerDrawColour, 3);
}

TEST_F(TickerTest, ACodeScrollingOutKeepsTheColourAtTheLeftEdge) {
    SetScrollText("ab{Y}cd");
    // Update 17 is the first with position 3, while the brace at index 2 has yet to take effect.
    // Eight updates later the position is 4 and its colour holds.
    for (int i = 0; i < 8 * 2 + 1; ++i) UpdateTicker();
    EXPECT_EQ(TickerPos, 3);
    EXPECT_EQ(TickerColour, 1);
    for (int i = 0; i < 8; ++i) UpdateTicker();
    EXPECT_EQ(TickerPos, 4);
    EXPECT_EQ(TickerColour, 6) << "{Y} scrolled out at the left";
}

TEST_F(TickerTest, WrapsThroughAnEmptyWindowAndKeepsTheColour) {
    SetScrollText("xy{C}");
    std::vector<int> positions;
    // A position is noted at updates 1, 9, 17 and so on to 57, eight in all. After 5, the length
    // of the text, comes 0 and then 1 again.
    for (int i = 0; i < 8 * 7 + 1; ++i) {
        UpdateTicker();
        if (TickerShift == 7) positions.push_back(TickerPos);
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2}));
    EXPECT_EQ(TickerColour, 8) << "the next pass starts in the colour that scrolled out last";
}

TEST_F(TickerTest, CodesBelow32DrawBlankCells) {
    // The white pixel lies inside the cell drawn from x 28, so it turns black only if the blank
    // cell is painted rather than skipped.
    FrameBuffer[30 + 800 * 570] = 0x00FFFFFFu;
    TickerDrawColour = 1;
    DrawTickerText(28, 569, "\x01", 24, 753, 0, 600);
    EXPECT_EQ(FrameBuffer[30 + 800 * 570], 0u) << "a blank cell paints black";
}

}  // namespace
