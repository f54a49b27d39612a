// Keyboard scrolling and the page switch through the real frame loop.
#include "pages/content_data.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "support/frame_record.h"
#include "support/program_state.h"

namespace {
class ScrollProgram : public ProgramTest {
protected:
    // A click at frame 2 ends the splash before 3.0 s, so frame 4 is the first interactive frame.
    void SetUp() override {
        ProgramTest::SetUp();
        headless::ScriptButton(2, true);
        headless::ScriptButton(3, false);
    }
};

TEST_F(ScrollProgram, HoldingUpFromTheTopOfALongPageMovesFourStepsThenStops) {
    // The table's count includes the closing <END> line, hence the - 1. A page scrolls only if it
    // has more lines than the 33 the window shows.
    ASSERT_GT(PageSourceTable[1].count - 1, 33) << "page 1 is a long page";
    std::vector<std::pair<int, int>> seen;
    headless::OnFrame([&](int frame, const std::uint32_t*) {
        if (frame >= 10 && frame <= 16) seen.emplace_back(TopLine, SubLineOffset);
    });
    headless::ScriptKey(9, platform::VkUp, true);
    headless::ScriptKey(30, platform::VkUp, false);
    ScriptEscapePress(32);
    ASSERT_EQ(RunProgram(), 0);
    // Holding Up adds 3 to the offset in each frame. After 10 comes 13, which is past the 12
    // pixels of a line, so TopLine drops from 1 to 0 and an offset of 1 is left. With no line
    // above, both values then stand still although the key is held until frame 30.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 4}, {1, 7}, {1, 10}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}));
}

TEST_F(ScrollProgram, HoldingDownScrollsThreePixelsAFrameAndNotDuringASwitch) {
    std::vector<std::pair<int, int>> seen;
    headless::OnFrame([&](int frame, const std::uint32_t*) {
        // The switch starts in the callback of frame 12, after that frame has moved the text to
        // -8. Frame 13 would have reached -11, but must still read -8 with the key held.
        if (frame == 12) StartPageSwitch(9);
        if (frame >= 10 && frame <= 13) seen.emplace_back(TopLine, SubLineOffset);
    });
    headless::ScriptKey(9, platform::VkDown, true);
    ScriptEscapePress(20);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, -2}, {1, -5}, {1, -8}, {1, -8}}));
}

TEST_F(ScrollProgram, EndAndHomeTakeALongPageToItsEndsWithinEightFrames) {
    std::vector<int> at;
    headless::OnFrame([&](int frame, const std::uint32_t*) {
        // Each key is down for a single frame, so the press alone has to carry the text all the
        // way. The samples at 18 and 28 come nine frames after the presses at 9 and 19.
        if (frame == 18 || frame == 28) at.push_back(TopLine);
    });
    headless::ScriptKey(9, platform::VkEnd, true);
    headless::ScriptKey(10, platform::VkEnd, false);
    headless::ScriptKey(19, platform::VkHome, true);
    headless::ScriptKey(20, platform::VkHome, false);
    ScriptEscapePress(30);
    ASSERT_EQ(RunProgram(), 0);
    // The last position still fills the window: its 33 lines end with the last line of the page.
    EXPECT_EQ(at, (std::vector<int>{PageLineCount - 33, 0}));
}

TEST_F(ScrollProgram, ShortPageIgnoresTheKeysAndShowsNoThumb) {
    std::vector<std::pair<int, int>> seen;
    // Starting from true makes the final check fail if no frame from 10 on is recorded.
    bool thumbDrawn = true;
    headless::OnFrame([&](int frame, const std::uint32_t* pixels) {
        if (frame == 8) {
            // The loaded page is cut to 20 lines, fewer than the window shows, before the keys go
            // down at frame 9. The position is set back to 0 with it, the only valid one for a
            // page that fits.
            PageLineCount = 20;
            TopLine = 0;
            SubLineOffset = 0;
        }
        if (frame >= 10) {
            seen.emplace_back(TopLine, SubLineOffset);
            // One pixel inside the scroll bar stands for the thumb: where no thumb is drawn it
            // equals the background.
            thumbDrawn = pixels[770 + 140 * 800] != BackgroundImage[770 + 140 * 800];
        }
    });
    headless::ScriptKey(9, platform::VkUp, true);
    headless::ScriptKey(9, platform::VkDown, true);
    ScriptEscapePress(14);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>(5, {0, 0})));
    EXPECT_FALSE(thumbDrawn);
}

TEST_F(ScrollProgram, SwitchClosesLoadsAtFrame49IsBlackOnceAndOpens) {
    // What is known after one frame. The numbers are read when the frame has already moved them
    // on, while the pixels show the extent from before that step.
    struct Facts {
        int state, extent, shown, lineCount;
        bool boxBlack, row169Black, row556Black;
    };
    std::vector<Facts> seen;
    constexpr int Click = 10;
    headless::OnFrame([&](int frame, const std::uint32_t* pixels) {
        if (frame == Click) StartPageSwitch(9);
        // The switch is started in the callback of frame 10, so its frame 1 is program frame 11
        // and frame n is kept in seen[n - 1].
        if (frame <= Click) return;
        // The box is rows 169 to 556 and columns 24 to 752; both loops stop at the first pixel
        // that is not black.
        bool black = true;
        for (int y = 169; y <= 556 && black; ++y)
            for (int x = 24; x <= 752 && black; ++x) black = pixels[x + y * 800] == 0;
        const auto rowBlack = [pixels](int y) {
            return std::all_of(pixels + 24 + y * 800, pixels + 753 + y * 800, [](std::uint32_t p) { return p == 0; });
        };
        seen.push_back({PageAnimState, PageAnimExtent, ShownPage, PageLineCount, black, rowBlack(169), rowBlack(556)});
    });
    ScriptEscapePress(Click + 100);
    ASSERT_EQ(RunProgram(), 0);
    // The checks below index up to seen[97], so a run that ended early has to stop the test here.
    ASSERT_GE(seen.size(), 99u);
    for (int n = 1; n <= 48; ++n) {
        const Facts& f = seen[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(f.state, 1) << "frame " << n;
        // The extent grows by 8 a frame, from 9 after frame 1 to 385 after frame 48.
        EXPECT_EQ(f.extent, 1 + 8 * n) << "frame " << n << " drew " << 1 + 8 * (n - 1);
        EXPECT_EQ(f.shown, 1) << "frame " << n;
        EXPECT_FALSE(f.boxBlack) << "frame " << n;
    }
    EXPECT_EQ(seen[48].state, 2) << "the end of frame 49 loads the new page";
    EXPECT_EQ(seen[48].extent, 386);
    EXPECT_EQ(seen[48].shown, 9);
    EXPECT_EQ(seen[48].lineCount, PageSourceTable[9].count - 1);
    // Frame 50 leaves an extent of 378 behind, yet it was drawn with the full 386, hence the black
    // box.
    EXPECT_TRUE(seen[49].boxBlack) << "frame 50 is wholly black";
    for (int n = 50; n <= 97; ++n) {
        const Facts& f = seen[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(f.state, 2) << "frame " << n;
        EXPECT_EQ(f.extent, 386 - 8 * (n - 49)) << "frame " << n;
        // Frame 50 is the black one checked above; from 51 on the new page must show through.
        if (n > 50) {
            EXPECT_FALSE(f.boxBlack) << "frame " << n;
        }
    }
    EXPECT_EQ(seen[97].state, 0) << "state 0 after frame 98";
    // The outermost rows are covered first and uncovered last, so they stay black through all 98
    // frames, from the extent of 1 that closing begins with to the 2 that opening ends with.
    for (int n = 1; n <= 98; ++n) {
        EXPECT_TRUE(seen[static_cast<std::size_t>(n - 1)].row169Black) << "frame " << n;
        EXPECT_TRUE(seen[static_cast<std::size_t>(n - 1)].row556Black) << "frame " << n;
    }
    EXPECT_EQ(CurrentPage, 9);
}

}  // namespace
