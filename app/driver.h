// The program's entry: start-up in its order, the splash loop, the main loop and the exit status.
#pragma once

#include <cstdint>

// Left-button state sampled by the splash loop; a nonzero value ends the splash.
extern int SplashButtonState;
// Seconds, taken just before the splash loop.
extern double SplashStartTime;

// Seconds from the high-resolution counter, whose frequency is queried once; the millisecond tick count
// where the system has no such counter.
double SecondsTimer();
// True only for a fresh press: Escape down now and pressed since the previous query.
bool EscapePressed();
// The titles and composers into the tune table.
void FillTuneTexts();
// The tables built in with the issue: the content table, the ticker text appended to ScrollText, the
// cursor sprites, the hotspot rows, and the colour tags resolved.
void InitContent();
// What the command line may change of the start-up; the defaults are the program as it always starts.
struct StartOptions {
    int windowed = 0;    // 1: a window on the desktop instead of the full screen
    int firstPage = 1;   // the page loaded where the start-up loads page 1
    int firstLine = -1;  // where not -1, its first line shown (TopLine), held within the page's scrolling
};
// The options with the place the platform kept from an earlier visit, where it keeps one of a page of the
// issue (a platform that keeps places has no command line); else the options as they are.
StartOptions WithKeptPlace(StartOptions options);
// The exit statuses besides 0: the display not opening as described, and a display that was found where
// the program could not run (no window for want of memory, descriptors or a renderer; memory run out).
constexpr int ExitNoDisplay = -1;
constexpr int ExitCannotRun = 1;

// Opens the display, full screen unless windowed: OpenWindow's 1 when open, 0 without a display, -1 when
// the display was found but the window could not be opened.
int OpenDisplay(int windowed);
// Everything before the splash loop, in its order; OpenDisplay's result.
int StartUp(const StartOptions& options = {});
void RunSplashLoop();
// One main-loop frame's drawing and updates, layer by layer, up to the Present.
void DrawMainFrame();
void RunMainLoop();
// The whole program, start-up to exit; returns the process's exit status (0, ExitNoDisplay or
// ExitCannotRun).
int RunProgram(const StartOptions& options = {});
void ResetDriverState();
// Every subsystem back to its initial state, the first step of the start-up.
void ResetProgramState();
