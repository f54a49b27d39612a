// Pointer handling, one frame at a time: the scripted platform's Present applies each frame's input.
#include "ui/pointer.h"

#include <vector>

#include "gfx/blend.h"
#include "pages/scroll.h"
#include "support/program_state.h"

namespace {

// Drives the pointer code with scripted mouse positions, button states and wheel turns, then
// checks the state left in the program's globals and, for the hotspot highlight, the pixels. SetUp
// loads the tables and a 427-line page; a test then calls Frame once per frame, which scripts the
// input, presents and runs HandlePointer. Glow, the scroll anchor, the click cooldown and the last
// wheel value carry over between frames, so the order and number of Frame calls matter.
class PointerTest : public ProgramTest {
protected:
    int frame = 0;
    std::vector<const char*> page;
    void SetUp() override {
        ProgramTest::SetUp();
        InitCursorSprites();
        LoadHotspotRows();
        FillTuneTexts();
        FillTuneModules();
        LongPage(427);
    }
    // The page gets lines + 1 entries and PageLineCount is the index of "<END>", not the number of
    // entries: 427 gives 428 entries with the marker at 427. Entries of PageLines above a shorter
    // page's marker keep what the longer page put there.
    void LongPage(int lines) {
        page.assign(static_cast<std::size_t>(lines) + 1, "");
        page.back() = "<END>";
        for (std::size_t i = 0; i < page.size(); ++i) PageLines[i] = page[i];
        PageLineCount = lines;
    }
    // One frame: the input takes effect in Present, then the pointer is handled as the loop does.
    void Frame(int x, int y, bool down) {
        // Counts before scripting, so the first frame is 1 and a wheel turn scripted for frame + 1
        // arrives in the next Frame call.
        ++frame;
        headless::ScriptMouseMove(frame, x, y);
        headless::ScriptButton(frame, down);
        platform::Present(FrameBuffer);
        HandlePointer();
    }
    static void NoGlow() {
        for (int i = 1; i <= HotspotCount; ++i) HotspotTable.glow[i] = 0;
    }
};

TEST_F(PointerTest, HotspotEdgesAreInclusive) {
    struct Case {
        int x, y;
        bool hovered;
    };
    for (const Case& c : {Case{72, 58, true}, Case{241, 75, true}, Case{242, 75, false}, Case{241, 76, false},
                          Case{71, 60, false}, Case{72, 57, false}}) {
        Frame(c.x, c.y, false);
        EXPECT_EQ(HotspotTable.hovered[1], c.hovered ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(PointerState, c.hovered ? 2 : 0) << c.x << "," << c.y;
    }
}

TEST_F(PointerTest, HighlightCoversExactlyTheHotspot) {
    NoGlow();
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0x00404040u);
    Frame(72, 58, false);
    // One frame of hovering brings the glow to 15, which weighs the highlight 15/256 against
    // 241/256 of the background: red and green (2100 + 15424) >> 8 = 68, blue (3825 + 15424) >> 8
    // = 75.
    const std::uint32_t glowing =
        ((140 * 15 + 0x40 * 241) >> 8) << 16 | ((140 * 15 + 0x40 * 241) >> 8) << 8 | ((255 * 15 + 0x40 * 241) >> 8);
    for (int y = 50; y < 85; ++y)
        for (int x = 60; x < 250; ++x) {
            const bool inside = x >= 72 && x <= 241 && y >= 58 && y <= 75;
            const bool underPointer = x >= 72 && x < 88 && y >= 58 && y < 74;
            if (underPointer) continue;
            ASSERT_EQ(FrameBuffer[x + 800 * y], inside ? glowing : 0x00404040u) << x << "," << y;
        }
}

TEST_F(PointerTest, GlowRisesBy15ToFullAndFadesBy2) {
    NoGlow();
    std::vector<int> glow;
    for (int i = 0; i < 11; ++i) {
        Frame(100, 60, false);
        glow.push_back(HotspotTable.glow[1]);
    }
    // From the second frame on a step nets 13, a fade of 2 and a rise of 15: 15 - 2 + 15 = 28. The
    // step from 119 would reach 132 and stops at 125.
    EXPECT_EQ(glow, (std::vector<int>{15, 28, 41, 54, 67, 80, 93, 106, 119, 125, 125}));
    Frame(400, 300, false);
    Frame(400, 300, false);
    EXPECT_EQ(HotspotTable.glow[1], 121);
    // 61 fades of 2 would take 121 to -1, so the last one has to stop at 0.
    for (int i = 0; i < 61; ++i) Frame(400, 300, false);
    EXPECT_EQ(HotspotTable.glow[1], 0);
}

TEST_F(PointerTest, PushScrollingSpeedGrowsWithTheDistanceFromTheAnchor) {
    struct Case {
        int distance, lines;
    };
    // The cases fit distance / 50 rounded to the nearest whole line, with halves going to the even
    // one: 25 (0.5) gives 0, 75 (1.5) gives 2, 125 (2.5) gives 2 and 126 gives 3.
    for (const Case& c :
         {Case{25, 0}, Case{26, 1}, Case{74, 1}, Case{75, 2}, Case{125, 2}, Case{126, 3}, Case{-26, -1}}) {
        TopLine = 100;
        SubLineOffset = 5;
        Frame(400, 300, true);
        EXPECT_EQ(PointerState, 3);
        Frame(400, 300 + c.distance, true);
        EXPECT_EQ(LatchedY, 300) << "the anchor holds";
        EXPECT_EQ(TopLine, 100 + c.lines) << "distance " << c.distance;
        Frame(400, 300, false);
    }
}

TEST_F(PointerTest, PushScrollingClampsAndZeroesTheOffset) {
    TopLine = 1;
    SubLineOffset = 7;
    Frame(400, 300, true);
    Frame(400, 100, true);
    EXPECT_EQ(TopLine, 0);
    EXPECT_EQ(SubLineOffset, 0);
    // The button is still down, so the anchor stays at 300: 550 is 250 below it, five lines on
    // from 393 would be 398, and the view stops at 394, which is 427 - 33.
    TopLine = 393;
    SubLineOffset = 7;
    Frame(400, 550, true);
    EXPECT_EQ(TopLine, 394);
    EXPECT_EQ(SubLineOffset, 0);
}

TEST_F(PointerTest, PressingOutsideAndMovingInAnchorsAtTheFirstPointInside) {
    TopLine = 50;
    Frame(400, 160, true);
    EXPECT_EQ(PointerState, 0);
    Frame(400, 200, true);
    EXPECT_EQ(PointerState, 3);
    Frame(400, 300, true);
    EXPECT_EQ(LatchedY, 200);
    EXPECT_EQ(TopLine, 52) << "below the anchor scrolls towards the end";
}

TEST_F(PointerTest, SliderSetsTheTopLineFromThePointer) {
    for (const auto& [y, top] : std::vector<std::pair<int, int>>{{127, 1}, {300, 174}, {520, 394}, {541, 394}}) {
        Frame(770, y, true);
        EXPECT_EQ(TopLine, top) << "y " << y;
        EXPECT_EQ(SubLineOffset, 0);
        Frame(770, y, false);
    }
}

// The zone's bounds are exclusive: columns 766..777 and rows 127..541 take a press, the lines round them none.
TEST_F(PointerTest, SliderZoneTakesPressesOnlyInsideItsBounds) {
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case& c : {Case{766, 300, true}, Case{777, 300, true}, Case{770, 127, true}, Case{770, 541, true},
                          Case{765, 300, false}, Case{778, 300, false}, Case{770, 126, false}, Case{770, 542, false}}) {
        // None of the presses inside the zone gives 200 (y 300 gives 174, 127 gives 1, 541 gives
        // 394), so a changed top line proves that the press was taken.
        TopLine = 200;
        SliderGlow = 0;
        Frame(c.x, c.y, true);
        EXPECT_EQ(SliderDrag, c.inside ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(SliderGlow, c.inside ? 10 : 0) << c.x << "," << c.y;
        EXPECT_EQ(TopLine != 200, c.inside) << c.x << "," << c.y << ": the press sets the top line";
        Frame(c.x, c.y, false);
    }
}

TEST_F(PointerTest, DraggedSliderFollowsOutsideItsZoneAndFreezesTheGlows) {
    SliderGlow = 0;
    Frame(770, 200, true);
    EXPECT_EQ(SliderGlow, 10);
    const int glow = HotspotTable.glow[3];
    Frame(100, 400, true);
    EXPECT_EQ(SliderDrag, 1);
    EXPECT_EQ(SliderGlow, 20);
    EXPECT_EQ(TopLine, 274) << "(400 - 126) lines at one line a pixel";
    EXPECT_EQ(HotspotTable.glow[3], glow) << "hotspot glow is frozen during a drag";
    Frame(100, 400, false);
    EXPECT_EQ(SliderDrag, 0);
    EXPECT_EQ(SliderGlow, 20);
    Frame(100, 400, false);
    EXPECT_EQ(SliderGlow, 15);
    // Two frames have passed since the release, yet just one fade of 2 shows: the glow still rests
    // in the frame of the release, as the slider's 20 did above.
    EXPECT_EQ(HotspotTable.glow[3], glow - 2);
}

TEST_F(PointerTest, ArrowsStepAndWorkDuringASwitch) {
    TopLine = 10;
    SubLineOffset = 0;
    Frame(770, 560, true);
    EXPECT_EQ(SubLineOffset, -3);
    PageAnimState = 1;
    Frame(770, 110, true);
    EXPECT_EQ(SubLineOffset, 0);
}

TEST_F(PointerTest, WheelMovesThreeLinesAStepWithUnsignedWrap) {
    TopLine = 100;
    platform::SetWheel(1, -1);
    LastWheelValue = 0xFFFFFFFFu;
    headless::ScriptWheel(frame + 1, 2);  // -1 to +1: larger as a signed number, smaller as unsigned
    Frame(400, 160, false);
    // From 0xFFFFFFFF to 1 counts as two steps of three lines: 100 - 6 = 94. The turn of -5 below
    // goes the other way: 94 + 15 = 109.
    EXPECT_EQ(TopLine, 94);
    EXPECT_EQ(LastWheelValue, 1u);
    headless::ScriptWheel(frame + 1, -5);
    Frame(400, 160, false);
    EXPECT_EQ(TopLine, 109);
    EXPECT_EQ(SubLineOffset, 1) << "the wheel leaves the offset";
}

TEST_F(PointerTest, ShortPagesKeepWheelTurnsAwayPendingAndResetTheView) {
    LongPage(20);
    TopLine = 1;
    SubLineOffset = 1;
    headless::ScriptWheel(frame + 1, 1);
    Frame(400, 300, true);
    EXPECT_EQ(PointerState, 0) << "no push scrolling on a short page";
    EXPECT_EQ(LastWheelValue, 0u) << "a turn away is not consumed on a short page";
    EXPECT_EQ(TopLine, 0);
    EXPECT_EQ(SubLineOffset, 0);
    LongPage(427);
    TopLine = 50;
    Frame(400, 160, false);
    EXPECT_EQ(TopLine, 47) << "the pending turn moves the next long page";
}

TEST_F(PointerTest, ClicksSwitchPagesSelectTunesMuteAndExit) {
    Frame(100, 100, true);
    EXPECT_EQ(CurrentPage, 3);
    EXPECT_EQ(PageAnimState, 1);
    Frame(100, 60, true);
    EXPECT_EQ(CurrentPage, 3) << "a page click during a switch is ignored";
    PageAnimState = 0;
    Frame(380, 5, true);
    EXPECT_EQ(CurrentPage, 11);
    PageAnimState = 0;
    Frame(700, 50, true);
    EXPECT_EQ(CurrentPage, 12);
    Frame(370, 20, true);
    EXPECT_EQ(CurrentTune, 2);
    std::vector<int> mute;
    for (int i = 0; i < 30; ++i) {
        Frame(740, 65, true);
        mute.push_back(MuteState);
    }
    // The button stays down throughout: entries 0 to 13 wait out the tune click, entry 14 mutes,
    // and entry 29, 15 frames later, unmutes.
    std::vector<int> expected(30, 1);
    std::fill(expected.begin(), expected.begin() + 14, 0);
    std::fill(expected.begin() + 29, expected.end(), 0);
    EXPECT_EQ(mute, expected) << "the tune click's cooldown, then off and on again every 15 frames";
    EXPECT_EQ(ExitRequested, 0);
    Frame(30, 65, true);
    EXPECT_EQ(ExitRequested, 1);
}

}  // namespace
