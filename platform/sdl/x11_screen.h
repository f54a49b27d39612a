// What SDL does not tell about an X display: whether it renders directly, and its monitors' bounds as the
// server has them now (SDL keeps what it saw when it started); and the end when the server goes away.
#pragma once

#include <SDL.h>

namespace sdl {

// False only where window is on X11 and the server offers neither DRI3 nor DRI2.
bool X11DirectRendering(SDL_Window* window);
// The bounds of the monitor under the window's centre; false where window is not on X11.
bool X11MonitorBounds(SDL_Window* window, SDL_Rect& bounds);
// Moves and sizes the window over bounds, as a window manager would.
void X11FitWindow(SDL_Window* window, const SDL_Rect& bounds);
// Where window is on X11, a lost connection to the server ends the process with one line on stderr and
// platform::DisplayLostStatus, instead of Xlib's report and status 1.
void X11EndWhenTheDisplayCloses(SDL_Window* window);

}  // namespace sdl
