#include "platform/sdl/x11_screen.h"

#include <SDL_syswm.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/framebuffer_window.h"

namespace sdl {
namespace {

// Xlib calls this on the thread that found the connection broken and ends the process when it returns, so
// it ends it here: at once, as another thread may hold stdio's lock or the sound device.
int EndOnLostDisplay(Display* display) {
    char line[256];
    const int length = std::snprintf(line, sizeof line, "%s: the display %s closed\n", program_invocation_short_name,
                                     DisplayString(display));
    if (length > 0) {
        const ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(length));
        static_cast<void>(written);  // nothing is left to tell of a failure
    }
    _exit(platform::DisplayLostStatus);
}

bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL reads the version before filling info and fails without it.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool X11DirectRendering(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return true;
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) != 0 ||
           XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error) != 0;
}

bool X11MonitorBounds(SDL_Window* window, SDL_Rect& bounds) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return false;
    Display* display = info.info.x11.display;
    const Window rootWindow = DefaultRootWindow(display);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // Asks the server for the root's present size; Xlib's own screen width and height can be stale
    // after a resize.
    if (XGetGeometry(display, rootWindow, &root, &x, &y, &width, &height, &border, &depth) == 0) return false;
    bounds = {0, 0, static_cast<int>(width), static_cast<int>(height)};
    // One monitor is the whole screen, which some servers resize without updating the monitor.
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, rootWindow, True, &count);
    if (monitors != nullptr && count > 1) {
        int left = 0;
        int top = 0;
        int wide = 0;
        int high = 0;
        SDL_GetWindowPosition(window, &left, &top);
        SDL_GetWindowSize(window, &wide, &high);
        const SDL_Point centre{left + wide / 2, top + high / 2};
        for (int i = 0; i < count; ++i) {
            const SDL_Rect monitor{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
            // A centre outside every monitor leaves the whole screen as bounds. A 1920 x 1080
            // window at 1920, 0 has its centre at 2880, 540, so the right-hand monitor is taken.
            if (SDL_PointInRect(&centre, &monitor) == SDL_TRUE) bounds = monitor;
        }
    }
    if (monitors != nullptr) XRRFreeMonitors(monitors);
    return true;
}

void X11EndWhenTheDisplayCloses(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (X11Of(window, info)) XSetIOErrorHandler(EndOnLostDisplay);
}

void X11FitWindow(SDL_Window* window, const SDL_Rect& bounds) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    // Xlib buffers requests; this sends the move now.
    XFlush(info.info.x11.display);
}

}  // namespace sdl
