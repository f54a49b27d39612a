// Start-up order, exit statuses and the main loop's frame through the real entry point.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "pages/content_data.h"
#include "platform/key_names.h"
#include "support/frame_record.h"
#include "support/program_state.h"

namespace {
using StartUp = ProgramTest;

// The program is run through its entry point against a scripted platform, and the tests read the
// call log, the presented frames and the exit status. They cover the order in which the display is
// opened, the ways opening can fail, the length of the splash, the work of a main-loop frame and
// the page shown first. Input has to be scripted before RunProgram, which returns once the
// scripted input or the program itself ends the run. Frames count from 1, and a click pressed at
// frame 2 makes frame 4 the first of the main loop.
TEST_F(StartUp, OpensTheDisplayInOrderBeforeAnythingIsShown) {
    headless::ScriptButton(1, true);
    ScriptEscapePress(5);
    ASSERT_EQ(RunProgram(), 0);
    // Just the start of the log is compared, so calls made later in the run do not matter here.
    const std::vector<std::string> expected = {"SetCloseEndsProgram 0",
                                               "ConfigureDisplay 0 0",
                                               "OpenWindow VORNALIS 800 600",
                                               "Sleep 5",
                                               "SetWheel 1 0",
                                               "Sleep 5",
                                               "ShowCursor 0"};
    const std::vector<std::string>& log = headless::CallLog();
    // This has to stop the test on failure, because the range below would otherwise reach past the
    // end of a shorter log.
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

TEST_F(StartUp, WithoutADisplayEndsAtOnceWithMinusOne) {
    // A result of 0 stands for no display at all; the result of -1, for a window that will not
    // open on one, has a test and a status of its own.
    headless::SetOpenWindowResult(0);
    EXPECT_EQ(RunProgram(), -1);
    EXPECT_EQ(headless::PresentCount(), 0);
    EXPECT_EQ(headless::CallLog().back(), "OpenWindow VORNALIS 800 600") << "nothing after the failed open";
}

TEST_F(StartUp, EveryMainFrameSleepsOneMillisecondAfterPresenting) {
    headless::ScriptButton(2, true);
    headless::ScriptButton(3, false);
    ScriptEscapePress(20);
    ASSERT_EQ(RunProgram(), 0);
    const std::vector<std::string>& log = headless::CallLog();
    const auto sleeps = std::count(log.begin(), log.end(), "Sleep 1");
    // The three splash frames do not sleep for one millisecond, which leaves 17 such sleeps.
    EXPECT_EQ(sleeps, 20 - 3) << "frames 4..20 are main-loop frames";
}

TEST_F(StartUp, ExitRequestedMidFrameFinishesThatFrame) {
    headless::ScriptButton(2, true);
    headless::ScriptButton(3, false);
    headless::OnFrame([](int frame, const std::uint32_t*) {
        // The request is made while frame 30 is being presented. The frame still has its sleep to
        // do, and no frame 31 may follow.
        if (frame == 30) ExitRequested = 1;
    });
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(headless::PresentCount(), 30);
    EXPECT_EQ(headless::CallLog().back(), "Sleep 1");
}

// The platforms, the input scripts and the soak know the keys by this table: it must name each key the
// program reads, and no other.
TEST_F(StartUp, ReadsExactlyTheKeysTheKeyTableNames) {
    headless::ScriptButton(2, true);
    headless::ScriptButton(3, false);
    ScriptEscapePress(400);
    ASSERT_EQ(RunProgram(), 0);
    // Keys read only in the main loop would be missed by a run stuck in the splash, so this is
    // checked before the key table is compared.
    ASSERT_EQ(DissolveStep, 100u) << "the run reached the interactive frames";
    // Going through the 256 key codes checks both directions: a key read but not named fails, and
    // so does a key named but never read.
    for (int key = 0; key < 256; ++key) {
        const bool named = std::any_of(std::begin(platform::KeyNameTable), std::end(platform::KeyNameTable),
                                       [key](const platform::KeyName& k) { return k.virtualKey == key; });
        EXPECT_EQ(headless::KeyQueried(key), named) << "key " << key;
    }
}

TEST_F(StartUp, EveryMainFrameStartsFromTheBackground) {
    std::vector<bool> mainLoop;
    std::vector<bool> background;
    headless::OnFrame([&](int, const std::uint32_t* pixels) {
        // RainbowPhase stays 0 until the main loop starts, which tells splash frames from
        // main-loop frames.
        mainLoop.push_back(RainbowPhase != 0);
        background.push_back(IsBackground(pixels));
        // Scribble over the presented frame's margin; the next one must not show it.
        FrameBuffer[300 * ScreenWidth + 5] ^= 0x00FFFFFFu;
    });
    headless::ScriptMouseMove(1, 400, 300);
    headless::ScriptButton(2, true);
    headless::ScriptButton(3, false);
    ScriptEscapePress(12);
    ASSERT_EQ(RunProgram(), 0);
    // The loop below indexes both lists up to 11, so a shorter run must stop here.
    ASSERT_EQ(mainLoop.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        // Index 3 is frame 4, the first of the main loop.
        EXPECT_EQ(mainLoop[i], i >= 3) << "frame " << i + 1;
        EXPECT_EQ(background[i], i >= 3) << "frame " << i + 1;
    }
    // Frames 4 to 12 are nine main-loop frames, and the phase moves on by 14 in each: 14 * 9 =
    // 126.
    EXPECT_EQ(RainbowPhase, 14 * 9);
}

TEST_F(StartUp, SplashTimingHoldsWithTheTickCountFallback) {
    std::vector<FrameFacts> frames;
    RecordFrames(frames);
    // Without the performance counter the program has to time the splash by the tick count. No
    // click is scripted, so the splash runs its full length, and the Escape at 800 comes after the
    // expected end.
    headless::SetPerformanceCounterAvailable(false);
    ScriptEscapePress(800);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(FirstMainFrame(frames), 720u);
}

}  // namespace

namespace {
TEST_F(StartUp, BuildsTheContentAndLoadsPageOneBeforeTheSplash) {
    int pageLineCount = -1;
    headless::OnFrame([&](int frame, const std::uint32_t*) {
        // Frame 1 belongs to the splash, so a line count seen here proves that the page was loaded
        // before it.
        if (frame == 1) pageLineCount = PageLineCount;
    });
    // With no click scripted, one Escape press is for the splash and a second for the main loop.
    ScriptEscapePress(3);
    ScriptEscapePress(6);
    ASSERT_EQ(RunProgram(), 0);
    // The <END> line sits at index count - 1, which is also the value of PageLineCount.
    EXPECT_EQ(pageLineCount, PageSourceTable[1].count - 1) << "page 1 is loaded up to its <END>";
    EXPECT_STREQ(PageLines[pageLineCount], "<END>");
    EXPECT_EQ(TopLine, 1);
    EXPECT_STREQ(PageNameTable[1], "Editorial.");
    EXPECT_STREQ(PageNameTable[12], "Interface Help.");
    const std::string ticker(ScrollText, static_cast<std::size_t>(ScrollTextLength));
    // The ticker text opens with 101 spaces, so the first part of the text begins at index 101.
    EXPECT_EQ(ticker.substr(0, 101), std::string(101, ' '));
    EXPECT_EQ(ticker.substr(101, std::strlen(TickerPartTable[0])), TickerPartTable[0]);
    // The run is over, and the pages are loaded one after another into the same PageLines to check
    // that each has text and ends in its <END> line.
    for (int page = 1; page <= PageCount; ++page) {
        LoadPage(page);
        EXPECT_GT(PageLineCount, 1) << "page " << page;
        EXPECT_STREQ(PageLines[PageLineCount], "<END>") << "page " << page;
    }
}

}  // namespace

namespace {

struct RunFacts {
    std::vector<std::uint32_t> pixels;  // the frame asked for
    int currentPage = 0;                // as the first frame, in the splash, was presented
    int shownPage = 0;
    int pageLineCount = 0;
};

// The frame of the given Present of a run from the start-up, the splash skipped with a click at frame 1
// and the pointer resting off every control; more may be scripted before.
RunFacts FrameAt(int frame, const StartOptions& options) {
    RunFacts run;
    headless::OnFrame([&run, frame](int n, const std::uint32_t* presented) {
        // This assignment replaces the whole record, pixels included, so it has to come before the
        // copy below; in that order a request for frame 1 would still keep its pixels.
        if (n == 1) run = {{}, CurrentPage, ShownPage, PageLineCount};
        if (n == frame) run.pixels.assign(presented, presented + ScreenPixels);
    });
    headless::ScriptMouseMove(1, 780, 590);
    headless::ScriptButton(1, true);
    headless::ScriptButton(2, false);
    // Escape comes one frame after the one asked for, so it cannot affect the pixels copied.
    ScriptEscapePress(frame + 1);
    // This is an EXPECT because GoogleTest's ASSERT macros work only in functions that return
    // void.
    EXPECT_EQ(RunProgram(options), 0);
    return run;
}

TEST_F(StartUp, AWindowIsAskedOfThePlatformOnlyWhenWindowed) {
    for (const int windowed : {0, 1}) {
        headless::Reset();
        ScriptEscapePress(3);
        ScriptEscapePress(6);
        StartOptions options;
        options.windowed = windowed;
        ASSERT_EQ(RunProgram(options), 0);
        const std::vector<std::string>& log = headless::CallLog();
        // The second number of ConfigureDisplay follows the windowed option, and the call must be
        // made exactly once.
        EXPECT_EQ(std::count(log.begin(), log.end(), "ConfigureDisplay 0 " + std::to_string(windowed)), 1);
    }
}

TEST_F(StartUp, AWindowThatWillNotOpenOnADisplayEndsWithItsOwnStatus) {
    headless::SetOpenWindowResult(-1);
    EXPECT_EQ(RunProgram(), ExitCannotRun);
    // POSIX systems hand on only the low eight bits of an exit status, so that -1 arrives as 255.
    // The two statuses have to differ in that form for a caller to tell them apart.
    EXPECT_NE(ExitCannotRun, ExitNoDisplay & 0xff);
    EXPECT_EQ(headless::PresentCount(), 0);
    EXPECT_EQ(headless::CallLog().back(), "OpenWindow VORNALIS 800 600") << "nothing after the failed open";
}

// Opening on a page is the page loaded where the start-up loads page 1: once the splash has gone, the
// frames are those of a reader who clicked that page's button and let the switch and the glow end.
TEST_F(StartUp, OpeningOnAPageShowsWhatOpeningItsButtonShows) {
    // The pages are the first two, the last, and the two on either side of the ListedPages
    // boundary.
    for (const int page : {1, 2, ListedPages, ListedPages + 1, PageCount}) {
        headless::Reset();
        ResetProgramState();
        StartOptions options;
        options.firstPage = page;
        const RunFacts opened = FrameAt(150, options);
        // This is the page as of frame 1, so the option took effect before the splash and not
        // through a switch after it.
        EXPECT_EQ(opened.currentPage, page);
        EXPECT_EQ(opened.shownPage, page);
        EXPECT_EQ(opened.pageLineCount, PageSourceTable[page].count - 1) << "page " << page;

        headless::Reset();
        ResetProgramState();
        // The button's place is needed before the program runs, and the state was reset just
        // above, so the table is loaded again here.
        LoadHotspotRows();
        const int button = PageButton(page);
        // Page 1 is what the start-up opens by itself, so its comparison run needs no click.
        if (page != 1) {
            headless::ScriptMouseMove(10, HotspotTable.x[button] + HotspotTable.width[button] / 2,
                                      HotspotTable.y[button] + HotspotTable.height[button] / 2);
            headless::ScriptButton(10, true);
            headless::ScriptButton(11, false);
            // The pointer goes back to the resting place FrameAt uses, so that both runs end with
            // it at the same spot and no button stays lit beneath it.
            headless::ScriptMouseMove(11, 780, 590);
        }
        const RunFacts clicked = FrameAt(150, StartOptions{});
        // Two empty pictures would compare equal, so the size is checked before the pixels.
        ASSERT_EQ(opened.pixels.size(), static_cast<std::size_t>(ScreenPixels));
        EXPECT_TRUE(opened.pixels == clicked.pixels) << "page " << page;
    }
}

}  // namespace
