// Pointer handling and the ticker through the real frame loop.
#include "gfx/cursor.h"
#include "pages/scroll.h"
#include "support/frame_record.h"
#include "support/program_state.h"
#include "ticker/ticker.h"
#include "ui/pointer.h"

namespace {
// Pointer input is scripted by frame number and its effects are read from the program's globals,
// the presented pixels or the platform's call log. SetUp already scripts a click that ends the
// splash, so a test adds its own input on top and counts on frame 4 being the first main-loop
// frame. Most runs end with a scripted Escape press; the exit tab test ends through its own click.
// The ticker test goes on after the run and steps the ticker directly.
class PointerProgram : public ProgramTest {
protected:
    // A click at frame 2 ends the splash before 3.0 s: frame 4 is the first interactive frame.
    void SetUp() override {
        ProgramTest::SetUp();
        headless::ScriptMouseMove(1, 400, 400);
        headless::ScriptButton(2, true);
        headless::ScriptButton(3, false);
    }
};

TEST_F(PointerProgram, AllGlowsFadeFromFullAtTheFirstInteractiveFrame) {
    std::vector<int> glows;
    headless::OnFrame([&](int frame, const std::uint32_t*) {
        if (frame == 4)
            for (int i = 1; i <= HotspotCount; ++i) glows.push_back(HotspotTable.glow[i]);
    });
    ScriptEscapePress(6);
    ASSERT_EQ(RunProgram(), 0);
    // An empty list would not match either, so this also shows that frame 4 was reached.
    EXPECT_EQ(glows, std::vector<int>(HotspotCount, 123));
}

TEST_F(PointerProgram, WheelTurnsDuringTheSplashApplyAtTheFirstInteractiveFrame) {
    std::vector<int> tops;
    headless::OnFrame([&](int frame, const std::uint32_t*) {
        // The value is set before it is recorded, so frame 2 already reads 30. Starting away from
        // the top leaves room to see a scroll in either direction.
        if (frame == 2) TopLine = 30;
        if (frame >= 2 && frame <= 4) tops.push_back(TopLine);
    });
    headless::ScriptWheel(1, -2);
    ScriptEscapePress(6);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(tops, (std::vector<int>{30, 30, 36})) << "two turns towards the user: 6 lines towards the end";
}

TEST_F(PointerProgram, HoldingAPageButtonStartsOneSwitch) {
    int switches = 0;
    int last = 0;
    headless::OnFrame([&](int, const std::uint32_t*) {
        // A switch is counted where the state goes from 0 to 1, not on each frame it lasts. The
        // button is held for 290 frames, so a press that fired again once the animation had ended
        // would be counted as a second switch.
        if (PageAnimState == 1 && last == 0) ++switches;
        last = PageAnimState;
    });
    headless::ScriptMouseMove(10, 100, 100);
    headless::ScriptButton(10, true);
    headless::ScriptButton(300, false);
    ScriptEscapePress(302);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(CurrentPage, 3);
    EXPECT_EQ(ShownPage, 3);
}

TEST_F(PointerProgram, ExitTabEndsTheProgramAfterFinishingThatFrame) {
    // No Escape is scripted here: the click itself has to end the run.
    headless::ScriptMouseMove(10, 30, 65);
    headless::ScriptButton(10, true);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(headless::PresentCount(), 11) << "the click is seen in frame 11, which is finished and presented";
    EXPECT_EQ(headless::CallLog().back(), "Sleep 1");
}

TEST_F(PointerProgram, AnchorStaysWhileTheLiveMarkerFollows) {
    std::vector<std::uint32_t> frame;
    headless::OnFrame([&](int n, const std::uint32_t* pixels) {
        if (n == 20) frame.assign(pixels, pixels + ScreenPixels);
    });
    headless::ScriptMouseMove(10, 300, 300);
    headless::ScriptButton(10, true);
    headless::ScriptMouseMove(15, 500, 450);
    ScriptEscapePress(22);
    ASSERT_EQ(RunProgram(), 0);
    // A sprite is 16 by 16 words stored row by row, so word 35 is column 3 of row 2. Zero words
    // are transparent and are skipped, as the picture behind them may hold anything.
    const auto drawn = [&frame](int sprite, int x, int y) {
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t word = CursorSprites[sprite][i];
            if (word != 0 && frame[static_cast<std::size_t>(x + i % 16 + (y + i / 16) * ScreenWidth)] != word)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(drawn(ScrollAnchorSprite, 300, 300)) << "the anchor where the push began";
    EXPECT_TRUE(drawn(ScrollPointerSprite, 500, 450)) << "the marker at the pointer";
}

TEST_F(PointerProgram, TickerTakesLengthPlusOneTimesEightFramesAPass) {
    int firstFrameInk = -1;
    headless::OnFrame([&](int n, const std::uint32_t* pixels) {
        if (n != 4) return;
        // The count starts from -1 and becomes 0 here, so a run that never reached frame 4 cannot
        // pass as one without ink.
        firstFrameInk = 0;
        for (int y = 569; y < 581; ++y)
            for (int x = 24; x <= 753; ++x) firstFrameInk += pixels[x + y * 800] != BackgroundImage[x + y * 800];
    });
    ScriptEscapePress(6);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(firstFrameInk, 0) << "the first main-loop frame draws no ticker characters";
    // The text is copied out before the reset and set again after it, so that the pass measured
    // below runs over the program's own text from a known start.
    const std::string text(ScrollText, static_cast<std::size_t>(ScrollTextLength));
    ResetTickerState();
    SetScrollText(text.c_str());
    UpdateTicker();
    ASSERT_EQ(TickerPos, 1);
    ASSERT_EQ(TickerShift, 7);
    int frames = 0;
    // The test must come after the step: the position and shift already match the end condition on
    // entry, and a plain while loop would stop at 0 frames. The limit of 100000 ends the loop if
    // the ticker never comes round.
    do {
        UpdateTicker();
        ++frames;
    } while (!(TickerPos == 1 && TickerShift == 7) && frames < 100000);
    // A text of 100 characters would take 101 * 8 = 808 frames.
    EXPECT_EQ(frames, (ScrollTextLength + 1) * 8) << "one pass from the first character back to it";
    EXPECT_EQ(TickerColour, 1) << "the built-in text ends in white";
}

}  // namespace
