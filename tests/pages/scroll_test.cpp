// The scroll model, the thumb and the switch pattern, as operations.
#include "pages/scroll.h"

#include <cstdlib>

#include "gfx/blend.h"
#include "pages/page_view.h"
#include "platform/key_state.h"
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
    // The last position is PageLineCount - 33, here 100 - 33 = 67.
    TopLine = 67;
    SubLineOffset = 0;
    ScrollStepDown();
    EXPECT_EQ(TopLine, 67);
    EXPECT_EQ(SubLineOffset, 0) << "Down at the last position changes nothing";
}

// Only the top line is brought into 0..67; the offset within the line stays as it was.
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
    // 427 - 33 = 394 positions, so the thumb moves one pixel a line and the last position gives
    // the full offset of 394.
    PageLineCount = 427;
    TopLine = 394;
    DrawScrollThumb();
    // 250 * 70 / 255 is 68.6 and 100 * 70 / 255 is 27.5; the expected 0x44 and 0x1B are 68 and 27,
    // so the fraction is dropped.
    EXPECT_EQ(FrameBuffer[765 + 520 * 800], 0x00441B1Bu) << "alpha 70 of (250, 100, 100) over black at rows 520..550";
    EXPECT_EQ(FrameBuffer[778 + 550 * 800], 0x00441B1Bu);
    EXPECT_EQ(FrameBuffer[779 + 550 * 800], 0u);
    EXPECT_EQ(FrameBuffer[765 + 519 * 800], 0u);
    // Columns 765..778 by rows 520..550: 14 * 31 = 434 pixels and no others.
    EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), 0u), 480000 - 14 * 31);
}

TEST_F(ScrollTest, SwitchPatternBlackensEverySecondRowFromBothEdges) {
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0x00FFFFFFu);
    StartPageSwitch(4);
    EXPECT_EQ(CurrentPage, 4);
    // Set after StartPageSwitch, so the test does not hang on the extent a switch begins with.
    PageAnimExtent = 17;
    PageSwitchStep();
    for (int y = 160; y < 570; ++y) {
        // An extent of 17 covers distances 0..16 from each edge, and the even ones make nine black
        // rows. The rows from the top are odd and those from the bottom even, so the two sets
        // never share a row.
        const bool fromTop = y >= 169 && y <= 169 + 16 && (y - 169) % 2 == 0;
        const bool fromBottom = y <= 556 && y >= 556 - 16 && (556 - y) % 2 == 0;
        const std::uint32_t expected = fromTop || fromBottom ? 0u : 0x00FFFFFFu;
        EXPECT_EQ(FrameBuffer[24 + y * 800], expected) << "row " << y;
        EXPECT_EQ(FrameBuffer[752 + y * 800], expected) << "row " << y;
    }
    EXPECT_EQ(FrameBuffer[23 + 169 * 800], 0x00FFFFFFu);
    EXPECT_EQ(FrameBuffer[753 + 169 * 800], 0x00FFFFFFu);
    // The extent grows by 8 after the rows are drawn: grown first, the pattern would have reached
    // 25 rows.
    EXPECT_EQ(PageAnimExtent, 25);
}

}  // namespace

namespace {

// The page keys, frame by frame, on a page of 200 lines (last position 167). Positions are in pixels,
// TopLine * 12 - SubLineOffset: the scroll model can reach one place with two pairs.
class PageKeys : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        PageLineCount = 200;
        SubLineOffset = 0;
    }
    // For example (10, -12) and (11, 0) are both 132.
    static int Position() { return TopLine * 12 - SubLineOffset; }
    // Runs frames, the key held for the first `held` of them; returns the position after each.
    std::vector<int> Frames(int key, int held, int frames) {
        std::vector<int> positions;
        for (int frame = 0; frame < frames; ++frame) {
            // The key goes down once and comes up before the scroll call of frame `held`, so
            // exactly `held` calls see it down. With `held` 0 it is never pressed; with `held` not
            // below `frames` it is still down on return.
            if (frame == 0 && held > 0) platform::KeyStateDown(key);
            if (frame == held) platform::KeyStateUp(key);
            KeyboardPageScroll();
            positions.push_back(Position());
        }
        return positions;
    }
};

TEST_F(PageKeys, EachKeyMovesSmoothlyToItsGoalInEightFramesAndNoFurther) {
    struct Case {
        const char* name;
        int key;
        int from;
        int to;  // the goal's TopLine, or ThirtyDown or ThirtyUp from where it began
    };
    // Negative, so that neither can be taken for a top line.
    constexpr int ThirtyDown = -1;
    constexpr int ThirtyUp = -2;
    const Case cases[] = {
        {"Page Down", platform::VkPageDown, 10, ThirtyDown},
        {"Space", platform::VkSpace, 10, ThirtyDown},
        {"Page Up", platform::VkPageUp, 50, ThirtyUp},
        {"Home", platform::VkHome, 150, 0},
        {"End", platform::VkEnd, 10, 167},
        {"Page Down near the end", platform::VkPageDown, 160, 167},
        {"Page Up near the top", platform::VkPageUp, 12, 0},
    };
    for (const Case& c : cases) {
        TopLine = c.from;
        SubLineOffset = 0;
        KeyMoveSteps = 0;
        const int start = Position();
        // Eight frames for the move and four more to show that it has ended.
        const std::vector<int> positions = Frames(c.key, 1, 12);
        if (c.to < 0) {
            // Compared in pixels, since the move may end on either pair for the same place.
            const int thirtyLines = (c.to == ThirtyUp ? -30 : 30) * 12;
            EXPECT_EQ(positions[7] - start, thirtyLines) << c.name << ": thirty lines in eight frames";
        } else {
            EXPECT_EQ(TopLine, c.to) << c.name << ": at the goal";
        }
        EXPECT_EQ(positions[7], positions.back()) << c.name << ": there after eight frames, and stays";
        int previous = start;
        for (int at : positions) {
            // An even share of the way plus one line: thirty lines are 360 pixels, so a frame may
            // move at most 360 / 8 + 12 = 57.
            EXPECT_LE(std::abs(at - previous), std::abs(positions.back() - start) / 8 + 12) << c.name << ": no jump";
            previous = at;
        }
        EXPECT_NE(positions[0], start) << c.name << ": moves from the first frame";
        EXPECT_TRUE(TopLine >= 0 && TopLine <= 167) << c.name;
    }
}

// A held key moves again half a second (30 frames) after its press, then each time a move ends, as a
// keyboard repeats; held for less, it moves once.
TEST_F(PageKeys, AHeldKeyRepeatsHalfASecondAfterItsPressThenAfterEveryMove) {
    PageLineCount = 1000;
    // Each key that moves thirty lines, and which way: 1 down, -1 up.
    const int keys[][2] = {{platform::VkPageDown, 1}, {platform::VkSpace, 1}, {platform::VkPageUp, -1}};
    for (const auto [key, sign] : keys) {
        struct Case {
            int held;   // frames, the press's included
            int moves;  // of thirty lines each
        };
        // Moves start in frames 1, 31, 39, 47 and 55 while the key is down. Held for 38 frames it
        // is up before the third start; held for 60 it gets all five.
        for (const Case& c :
             {Case{1, 1}, Case{20, 1}, Case{30, 1}, Case{31, 2}, Case{38, 2}, Case{39, 3}, Case{60, 5}}) {
            TopLine = 500;
            SubLineOffset = 0;
            KeyMoveSteps = 0;
            const int start = Position();
            // The 20 frames after the release let a move begun in the last held frame run out, as
            // release does not stop it.
            const std::vector<int> positions = Frames(key, c.held, c.held + 20);
            EXPECT_EQ(positions.back() - start, sign * c.moves * 30 * 12) << "key " << key << " held " << c.held;
        }
        TopLine = 500;
        SubLineOffset = 0;
        KeyMoveSteps = 0;
        const std::vector<int> positions = Frames(key, 40, 48);
        EXPECT_EQ(positions[29], positions[7]) << "still from the first move's end to the repeat";
        EXPECT_NE(positions[30], positions[29]) << "the repeat moves in the 31st frame the key is down";
    }
}

TEST_F(PageKeys, NothingMovesDuringASwitchOrOnAShortPage) {
    TopLine = 40;
    Frames(platform::VkPageDown, 1, 2);
    // Without a move under way, the checks that it stops would hold for nothing.
    ASSERT_GT(Position(), 40 * 12) << "a move under way";
    const int during = Position();
    PageAnimState = 1;
    EXPECT_EQ(Frames(platform::VkEnd, 1, 10).back(), during) << "the move stops at the switch; End is ignored";
    PageAnimState = 0;
    // Held for 0 frames, Home is not pressed: these frames only give the six left of the stopped
    // move a chance to show.
    EXPECT_EQ(Frames(platform::VkHome, 0, 10).back(), during) << "nor taken up after it";
    PageLineCount = 33;
    TopLine = 0;
    SubLineOffset = 0;
    EXPECT_EQ(Frames(platform::VkPageDown, 1, 10).back(), 0) << "a page of 33 lines does not scroll";
}

}  // namespace
