/*
 * Brings the subsystems up in a fixed order, runs the splash loop and then the main loop, and
 * turns the outcome into an exit status. Both loops draw into FrameBuffer and present it once a
 * pass. DissolveStep links them: the splash loop lowers it to build the picture up, and the main
 * loop raises it again to thin the picture away, holding back scrolling and pointer input until it
 * reaches 100.
 */
#include "app/driver.h"

#include <algorithm>
#include <iterator>

#include "app/splash.h"
#include "gfx/cursor.h"
#include "gfx/font.h"
#include "gfx/layout.h"
#include "gfx/screen.h"
#include "music/tunes.h"
#include "pages/content.h"
#include "pages/content_data.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "platform/framebuffer_window.h"
#include "platform/place.h"
#include "platform/system.h"
#include "ticker/ticker.h"
#include "ui/meter.h"
#include "ui/pointer.h"
#include "ui/status.h"

int SplashButtonState = 0;
double SplashStartTime = 0.0;

namespace {

constexpr double SplashHoldSeconds = 12.0;
constexpr double SplashBlackSeconds = 3.0;
constexpr char TickerLeadIn[] =
    "                                                                                                     ";
// sizeof counts the closing zero too, hence the 1 added.
static_assert(sizeof TickerLeadIn == ScrollTextLeadIn + 1, "the ticker starts with its lead-in of blanks");

// The counter's frequency once queried; 0 before the first query, -1 where there is no counter.
std::int64_t TimerFrequency = 0;

}  // namespace

double SecondsTimer() {
    if (TimerFrequency == 0) {
        std::int64_t frequency = 0;
        // Storing -1 remembers that there is no counter, so later calls go straight to the tick
        // count instead of querying again.
        TimerFrequency = platform::QueryPerformanceFrequency(&frequency) && frequency > 0 ? frequency : -1;
    }
    std::int64_t count = 0;
    if (TimerFrequency > 0 && platform::QueryPerformanceCounter(&count))
        return static_cast<double>(count) / static_cast<double>(TimerFrequency);
    return platform::GetTickCount() * 0.001;
}

// The high bit says the key is down, the low bit that it was pressed since the last query, and
// equality demands both. A key still held with no new press gives 0x8000, so the press that ended
// the splash does not end the main loop as well.
bool EscapePressed() { return static_cast<std::uint16_t>(platform::GetAsyncKeyState(platform::VkEscape)) == 0x8001; }

void FillTuneTexts() {
    for (int n = 1; n <= TuneCount; ++n) {
        TuneTable[n].title = TuneTitleSourceTable[n];
        TuneTable[n].composer = TuneComposerSourceTable[n];
    }
}

void InitContent() {
    LoadContentTable();
    for (int part = 0; part < TickerPartCount; ++part) AppendScrollText(TickerPartTable[part]);
    InitCursorSprites();
    LoadHotspotRows();
    ColourTagPass();
}

int OpenDisplay(int windowed) {
    platform::SetCloseEndsProgram(0);
    platform::ConfigureDisplay(0, windowed);
    const int opened = platform::OpenWindow("VORNALIS", ScreenWidth, ScreenHeight);
    if (opened != 1) return opened;
    platform::Sleep(5);
    platform::SetWheel(1, 0);
    LastWheelValue = static_cast<std::uint32_t>(platform::WheelCounter());
    platform::Sleep(5);
    return 1;
}

void RunSplashLoop() {
    for (;;) {
        // All three exit tests run every time, in this order: EscapePressed consumes a press.
        const bool clicked = SplashButtonState != 0;
        const bool escape = EscapePressed();
        const bool timeUp = SecondsTimer() - SplashStartTime >= SplashHoldSeconds;
        if (clicked || escape || timeUp) return;
        // Sampled after the exit tests, so a click ends the loop on the next pass, once this frame
        // has been presented.
        SplashButtonState = platform::MouseLeftButton();
        if (SecondsTimer() - SplashStartTime > SplashBlackSeconds) DissolveInStep();
        platform::Present(FrameBuffer);
    }
}

void DrawMainFrame() {
    // Added as unsigned so that the phase wraps instead of overflowing: 2147483647 becomes
    // -2147483635.
    RainbowPhase = static_cast<std::int32_t>(static_cast<std::uint32_t>(RainbowPhase) + 14u);
    RestoreBackground();
    if (DissolveStep >= 100) {
        DrawScrollThumb();
        KeyboardScroll();
        KeyboardPageScroll();
    }
    DrawPageView(TopLine);
    if (PageAnimState > 0) PageSwitchStep();
    DrawSelectionMarks();
    UpdateTicker();
    DrawStatusWindow();
    DrawLevelMeter();
    DrawSpeakerSign();
    DrawSilence();
    if (DissolveStep >= 100) HandlePointer();
    // Comes last so that the splash pixels lie over every layer. At step 99 the pointer is still
    // skipped above; this call makes it 100, and input begins with the next frame.
    if (DissolveStep < 100) FadeOutStep();
}

void RunMainLoop() {
    for (;;) {
        const bool escape = EscapePressed();
        if (escape || ExitRequested != 0) return;
        DrawMainFrame();
        // Until a switch has loaded the page chosen, its line is where loading puts it.
        platform::KeepPlace({CurrentPage, CurrentPage == ShownPage ? TopLine : -1});
        platform::Present(FrameBuffer);
        platform::Sleep(1);
    }
}

// This state is global and outlives a run, so a second start in one process, as the benchmarks
// make, depends on these resets.
void ResetProgramState() {
    ResetDriverState();
    ResetSplashState();
    ResetScreenState();
    ResetFontState();
    ResetContentState();
    ResetScrollState();
    ResetTickerState();
    ResetPageViewState();
    ResetCursorState();
    ResetPointerState();
    ResetMeterState();
    ResetMusicState();
}

StartOptions WithKeptPlace(StartOptions options) {
    platform::Place kept{};
    // Page and line are taken together or not at all. The line has no upper limit here because the
    // page's length is known only after loading; StartUp clamps it then.
    if (platform::KeptPlace(kept) && kept.page >= 1 && kept.page <= PageCount && kept.line >= -1) {
        options.firstPage = kept.page;
        options.firstLine = kept.line;
    }
    return options;
}

int StartUp(const StartOptions& options) {
    ResetProgramState();
    FillTuneTexts();
    std::copy(std::begin(PageNameSourceTable), std::end(PageNameSourceTable), std::begin(PageNameTable));
    FillTuneModules();
    SetScrollText(TickerLeadIn);
    InitContent();
    const int opened = OpenDisplay(options.windowed);
    if (opened != 1) return opened;
    InitFontTables();
    DecodeBackground();
    CurrentPage = ShownPage = options.firstPage;
    LoadPage(CurrentPage);
    // Must follow LoadPage, which sets the line count and the starting line. A firstLine of -1, or
    // a page that fits the window, keeps the line loading chose.
    if (options.firstLine >= 0 && PageLineCount > PageWindow) {
        TopLine = options.firstLine;
        ClampTopLine();
    }
    DecodeSplash();
    platform::ShowCursor(false);
    PlayTune(CurrentTune);
    // Taken last, so that decoding and loading do not use up the splash's 12 seconds.
    SplashStartTime = SecondsTimer();
    return 1;
}

int RunProgram(const StartOptions& options) {
    const int opened = StartUp(options);
    // OpenDisplay's results are not exit statuses: its 0 becomes -1, and its -1 becomes 1.
    if (opened == 0) return ExitNoDisplay;
    if (opened != 1) return ExitCannotRun;
    RunSplashLoop();
    RunMainLoop();
    return 0;
}

void ResetDriverState() {
    SplashButtonState = 0;
    SplashStartTime = 0.0;
    TimerFrequency = 0;
}
