// The full-screen window that shows the frame buffer and reports the mouse.
#pragma once

#include <cstdint>

namespace platform {

// The picture the program draws and every platform shows, the display mode it takes over.
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// 0: a close request or an Escape window event neither closes the window nor ends the process.
void SetCloseEndsProgram(int closeEnds);
// Asking off and windowed off: take the display over full screen without a question. Windowed on: a window
// of width x height times the largest whole number the desktop has room for.
void ConfigureDisplay(int askFullScreen, int windowed);
// Returns 1 when the display is open, 0 when there is no display to open, -1 when there is one but the
// window could not be opened on it (memory or descriptors run out, no way to show a picture).
int OpenWindow(const char* title, int width, int height);
// Why the last OpenWindow failed, as a phrase for a one-line message.
const char* OpenFailure();
// The exit status of a process whose display went away under it: the platform ends it where it finds out.
constexpr int DisplayLostStatus = 3;
// Handles all pending events (the only place the mouse state changes), shows the ScreenWidth x ScreenHeight
// words of 0x00RRGGBB at the vertical retrace and yields once. Never returns faster than the display refreshes.
int Present(const std::uint32_t* pixels);

// As of the last Present; all 0 before the first.
int MouseX();
int MouseY();
int MouseLeftButton();
int WheelCounter();
// Each wheel event adds step when the wheel turns away from the user and subtracts it when towards.
void SetWheel(int step, int counter);
// How far one wheel step moves the page's text, in rows of the picture: a platform that scrolls by touch
// turns a finger's drag into steps of it, so that the text follows the finger.
constexpr int WheelStepRows = 36;

}  // namespace platform
