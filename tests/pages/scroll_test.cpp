// The scroll model, the thumb and the switch pattern, as operations.
#include "pages/scroll.h"

#include "gfx/blend.h"
#include "pages/page_view.h"
#include "support/program_state.h"

namespace {

using ScrollTest = ProgramTest;

TEST_F(ScrollTest, StepsCarryIntoTheTopLineAndStopAtTheEnds) {
    PageLineCount = 100;
    TopLine = 1;
    SubLineOffset = 1;
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 6; ++i) {
        ScrollStepUp();
        seen.emplace_back(TopLine, SubLineOffset);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 4}, {1, 7}, {1, 10}, {0, 1}, {0, 1}, {0, 1}}));
    TopLine = 10;
    SubLineOffset = 0;
    seen.clear();
    for (int i = 0; i < 5; ++i) {
        ScrollStepDown();
        seen.emplace_back(TopLine, SubLineOffset);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{10, -3}, {10, -6}, {10, -9}, {10, -12}, {11, -3}}));
    TopLine = 67;
    SubLineOffset = 0;
    ScrollStepDown();
    EXPECT_EQ(TopLine, 67);
    EXPECT_EQ(SubLineOffset, 0) << "Down at the last position changes nothing";
}

TEST_F(ScrollTest, ClampTopLineHoldsTheWindow) {
    PageLineCount = 100;
    for (const auto& [before, after] :
         std::vector<std::pair<int, int>>{{-5, 0}, {0, 0}, {40, 40}, {67, 67}, {90, 67}}) {
        TopLine = before;
        SubLineOffset = 5;
        ClampTopLine();
        EXPECT_EQ(TopLine, after);
        EXPECT_EQ(SubLineOffset, 5);
    }
}

TEST_F(ScrollTest, ThumbOffsetRoundsHalvesToEven) {
    PageLineCount = 821;  // 394 / 788 = 0.5 a line
    for (const auto& [top, offset] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {3, 2}, {5, 2}, {7, 4}, {788, 394}}) {
        TopLine = top;
        EXPECT_EQ(ThumbOffset(), offset) << "TopLine " << top;
    }
}

TEST_F(ScrollTest, ThumbIsABlendedBoxOnLongPagesOnly) {
    PageLineCount = 33;
    DrawScrollThumb();
    EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), 0u), 480000);
    PageLineCount = 427;
    TopLine = 394;
    DrawScrollThumb();
    EXPECT_EQ(FrameBuffer[765 + 520 * 800], 0x00441B1Bu) << "alpha 70 of (250, 100, 100) over black at rows 520..550";
    EXPECT_EQ(FrameBuffer[778 + 550 * 800], 0x00441B1Bu);
    EXPECT_EQ(FrameBuffer[779 + 550 * 800], 0u);
    EXPECT_EQ(FrameBuffer[765 + 519 * 800], 0u);
    EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), 0u), 480000 - 14 * 31);
}

TEST_F(ScrollTest, SwitchPatternBlackensEverySecondRowFromBothEdges) {
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0x00FFFFFFu);
    StartPageSwitch(4);
    EXPECT_EQ(CurrentPage, 4);
    PageAnimExtent = 17;
    PageSwitchStep();
    for (int y = 160; y < 570; ++y) {
        const bool fromTop = y >= 169 && y <= 169 + 16 && (y - 169) % 2 == 0;
        const bool fromBottom = y <= 556 && y >= 556 - 16 && (556 - y) % 2 == 0;
        const std::uint32_t expected = fromTop || fromBottom ? 0u : 0x00FFFFFFu;
        EXPECT_EQ(FrameBuffer[24 + y * 800], expected) << "row " << y;
        EXPECT_EQ(FrameBuffer[752 + y * 800], expected) << "row " << y;
    }
    EXPECT_EQ(FrameBuffer[23 + 169 * 800], 0x00FFFFFFu);
    EXPECT_EQ(FrameBuffer[753 + 169 * 800], 0x00FFFFFFu);
    EXPECT_EQ(PageAnimExtent, 25);
}

}  // namespace
