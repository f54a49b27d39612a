// The pointer sprites: built from their grids, drawn with the screen-edge rules.
#include "gfx/cursor.h"

#include "support/program_state.h"
#include "ui/pointer.h"

namespace {

// Builds the sprites anew for each test. The helpers read FrameBuffer as 0 wherever nothing was
// drawn, so a test that draws more than once calls ResetScreenState in between.
class CursorTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        InitCursorSprites();
    }
    // Sprite cells (column, row) whose word was written at screen (x + column, y + row).
    static std::vector<std::pair<int, int>> Drawn(int sprite, int x, int y) {
        std::vector<std::pair<int, int>> drawn;
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column) {
                const int sx = x + column, sy = y + row;
                // Off-screen cells must go before the index is formed: column 800 of one row would
                // otherwise alias column 0 of the next.
                if (sx < 0 || sx > 799 || sy < 0 || sy > 599) continue;
                const std::uint32_t word = CursorSprites[sprite][column + row * 16];
                // A sprite word of 0 marks an empty cell, which is never counted as drawn.
                if (word != 0 && FrameBuffer[sx + sy * 800] == word) drawn.emplace_back(column, row);
            }
        return drawn;
    }
    static int Written() {
        return static_cast<int>(
            std::count_if(std::begin(FrameBuffer), std::end(FrameBuffer), [](std::uint32_t p) { return p != 0; }));
    }
};

TEST_F(CursorTest, SpritesComeFromTheirGridsAndColourMaps) {
    EXPECT_EQ(CursorSprites[ArrowSprite][0], 0x111122u);
    EXPECT_EQ(CursorSprites[ArrowSprite][1 + 1 * 16], 0x9999CCu);
    EXPECT_EQ(CursorSprites[ArrowSprite][1 + 2 * 16], 0x5555BBu);
    EXPECT_EQ(CursorSprites[ArrowSprite][11], 0u);
    EXPECT_EQ(CursorSprites[ActiveArrowSprite][0], 0x111144u);
    EXPECT_EQ(CursorSprites[TextScrollSprite][6], 0x111144u);
    EXPECT_EQ(CursorSprites[ScrollAnchorSprite][5 + 5 * 16], 0x8888EEu);
    EXPECT_EQ(CursorSprites[ScrollPointerSprite][7 + 3 * 16], 0x111144u);
    // Counts the lit cells of the whole sprite, 40 in all, so a stray or missing cell shows even
    // where no colour is checked.
    int lit = 0;
    for (std::uint32_t word : CursorSprites[ScrollPointerSprite]) lit += word != 0;
    EXPECT_EQ(lit, 2 + 4 + 6 + 8 + 8 + 6 + 4 + 2);
}

TEST_F(CursorTest, StateChoosesTheSprite) {
    // Indexed by PointerState; the order of the states is not the order of the sprite names.
    const int expected[4] = {ArrowSprite, TextScrollSprite, ActiveArrowSprite, ScrollAnchorSprite};
    for (int state = 0; state < 4; ++state) {
        ResetScreenState();
        PointerState = state;
        DrawPointer(100, 100);
        int lit = 0;
        for (std::uint32_t word : CursorSprites[expected[state]]) lit += word != 0;
        // Drawn proves that each lit cell arrived in its place, and Written that nothing else was
        // touched.
        EXPECT_EQ(static_cast<int>(Drawn(expected[state], 100, 100).size()), lit) << "state " << state;
        EXPECT_EQ(Written(), lit);
    }
    // States just below and above 0..3, and one far off, must leave the frame empty.
    for (int state : {-1, 4, 100}) {
        ResetScreenState();
        PointerState = state;
        DrawPointer(100, 100);
        EXPECT_EQ(Written(), 0) << "state " << state;
    }
}

TEST_F(CursorTest, ScreenEdgesCutTheSprite) {
    PointerState = 0;
    DrawPointer(0, 0);
    for (const auto& [column, row] : Drawn(ArrowSprite, 0, 0)) {
        EXPECT_GE(column, 1);
        EXPECT_GE(row, 1);
    }
    // The arrow's cell (0, 0) is lit, as the grid test shows, so a 0 here comes from the edge rule
    // and not from an empty cell.
    EXPECT_EQ(FrameBuffer[0], 0u) << "row 0 and column 0 are never written";
    EXPECT_EQ(FrameBuffer[5], 0u);

    ResetScreenState();
    // Only cell (0, 0) falls on the screen here, so a single word is written.
    DrawPointer(799, 599);
    EXPECT_EQ(Written(), 1);
    EXPECT_EQ(FrameBuffer[799 + 599 * 800], 0x111122u);
    ResetScreenState();
    PointerState = 1;  // the text scroll sprite's top-left cell is empty
    DrawPointer(799, 599);
    EXPECT_EQ(Written(), 0);

    PointerState = 2;
    ResetScreenState();
    // Columns 0..9 land on 790..799; column 10 would wrap into the next row if it were not cut.
    DrawPointer(790, 300);
    for (const auto& [column, row] : Drawn(ActiveArrowSprite, 790, 300)) EXPECT_LE(column, 9);
    EXPECT_EQ(FrameBuffer[790 + 300 * 800], 0x111144u);
    ResetScreenState();
    // Column 5 lands on screen column 0, which is never written, so the first visible column is 6.
    DrawPointer(-5, 300);
    int lit = 0;
    for (int row = 0; row < 16; ++row)
        for (int column = 6; column < 16; ++column) lit += CursorSprites[ActiveArrowSprite][column + row * 16] != 0;
    EXPECT_EQ(Written(), lit) << "columns 6..15 at screen columns 1..10";
    EXPECT_EQ(FrameBuffer[0 + 300 * 800], 0u);
}

TEST_F(CursorTest, ScrollPointerDrawsItsOwnSprite) {
    // No pointer sprite belongs to state 7, so whatever appears does not depend on PointerState.
    PointerState = 7;
    DrawScrollPointer(200, 200);
    EXPECT_EQ(FrameBuffer[207 + 203 * 800], 0x111144u);
    EXPECT_EQ(FrameBuffer[208 + 204 * 800], 0x8888EEu);
}

}  // namespace
