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
// Opens the full-screen display; false when it cannot be opened.
bool OpenDisplay();
// Everything before the splash loop, in its order; false when the display cannot be opened.
bool StartUp();
void RunSplashLoop();
// One main-loop frame's drawing and updates, layer by layer, up to the Present.
void DrawMainFrame();
void RunMainLoop();
// The whole program, start-up to exit; returns the process's exit status (0, or -1 without a display).
int RunProgram();
void ResetDriverState();
// Every subsystem back to its initial state, the first step of the start-up.
void ResetProgramState();
