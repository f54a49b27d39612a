// The full-screen window on SDL2: opening it, its events and the pointer, and the pace of the frames.
// Showing the picture is sdl_present.cpp's.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__linux__)
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/common/fit.h"
#include "platform/framebuffer_window.h"
#include "platform/key_names.h"
#include "platform/key_state.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/window_icon.h"
#if defined(__linux__)
#include "platform/sdl/x11_screen.h"
#endif
#include "platform/system.h"

namespace {

using Clock = std::chrono::steady_clock;

struct WindowState {
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    bool active = true;
    bool buttonDown = false;
    int mouseX = 0;
    int mouseY = 0;
    int button = 0;
    int wheel = 0;
    int wheelStep = 1;
    int cursorCounter = 0;
    int presents = 0;
    bool windowed = false;
    char failure[256] = "";
    Clock::duration refreshPeriod = std::chrono::microseconds(16667);
    Clock::time_point lastPresent{};
};

WindowState Window;

// Windows answers key state queries itself; elsewhere the key events feed them. SDL names a key as the
// table does, but for the case.
#if !defined(_WIN32)
int VirtualKey(SDL_Keycode key) {
    const char* name = SDL_GetKeyName(key);
    for (const platform::KeyName& known : platform::KeyNameTable)
        if (SDL_strcasecmp(name, known.name) == 0) return known.virtualKey;
    return -1;
}
#endif

#if defined(__linux__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// The program writes nothing: without a sound card the ALSA library SDL loads would print its own errors
// at start and at every later attempt to play. Its handler is replaced before SDL first loads it.
void QuietenSoundLibrary() {
#if defined(__linux__)
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
#endif
}

// Wayland where a compositor is named and can be reached; X11 otherwise. Without a runtime folder the
// Wayland client library would complain on stderr before failing.
const char* VideoDrivers() {
#if defined(_WIN32)
    return "windows";
#else
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool reachable =
        wayland != nullptr && *wayland != '\0' && (wayland[0] == '/' || std::getenv("XDG_RUNTIME_DIR") != nullptr);
    return reachable ? "wayland,x11" : "x11";
#endif
}

// OpenWindow's failures, with the phrase OpenFailure gives.
int Failed(const char* what, const char* detail) {
    std::snprintf(Window.failure, sizeof Window.failure, "%s: %s", what, detail);
    return -1;
}
int NoDisplay() {
#if defined(_WIN32)
    std::snprintf(Window.failure, sizeof Window.failure, "no display found");
#else
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        std::snprintf(Window.failure, sizeof Window.failure,
                      "no display found at DISPLAY=%s: VORNALIS needs an X11 or Wayland desktop", display);
    } else {
        std::snprintf(Window.failure, sizeof Window.failure,
                      "no display found (DISPLAY is not set): VORNALIS needs an X11 or Wayland desktop");
    }
#endif
    return 0;
}

// SDL finds no video device both where there is no display and where the process could not reach one for
// want of file descriptors or memory; those are told apart here. Reaching a display holds a few files open
// at once (the connection, the authority file, a library being loaded), which the probe takes too.
int InitFailed() {
    constexpr const char* What = "the window could not be opened";
#if defined(__linux__)
    constexpr int FilesToReachADisplay = 4;
    int probes[FilesToReachADisplay];
    int opened = 0;
    int error = 0;
    for (; opened < FilesToReachADisplay; ++opened) {
        probes[opened] = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probes[opened] < 0) {
            error = errno;
            break;
        }
    }
    for (int i = 0; i < opened; ++i) close(probes[i]);
    if (error == EMFILE || error == ENFILE) return Failed(What, std::strerror(error));
#endif
    constexpr std::size_t Headroom = std::size_t{8} << 20;
    void* memory = std::malloc(Headroom);
    if (memory == nullptr) return Failed(What, std::strerror(ENOMEM));
    std::free(memory);
    if (std::strcmp(SDL_GetError(), "Out of memory") == 0) return Failed(What, std::strerror(ENOMEM));
    return NoDisplay();
}

// The window --window asks for: the picture times the largest whole number that the desktop's free area
// holds with the window's frame, centred on the display; the reader may resize it.
SDL_Window* CreateDesktopWindow(const char* title, int display, int width, int height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0)
        return nullptr;
    int scale = std::max(1, std::min(usable.w / width, usable.h / height));
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                         width * scale, height * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr || scale == 1) return window;
    // The frame is known only once the window manager has framed the window, if there is one to do it.
    constexpr int FrameWaitSteps = 20;
    constexpr Uint32 FrameWaitStepMs = 10;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool framed = false;
    for (int step = 0; step < FrameWaitSteps && !framed; ++step) {
        SDL_PumpEvents();
        framed = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0;
        if (!framed) SDL_Delay(FrameWaitStepMs);
    }
    if (framed && (width * scale + left + right > usable.w || height * scale + top + bottom > usable.h)) {
        --scale;
        SDL_SetWindowSize(window, width * scale, height * scale);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    return window;
}

// Mouse positions mapped into the picture, as the web page maps them.
void ReadPointer() {
    int windowX = 0;
    int windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    int pointsWide = 0;
    int pointsHigh = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GetWindowSize(Window.window, &pointsWide, &pointsHigh);
    SDL_GetWindowSizeInPixels(Window.window, &pixelsWide, &pixelsHigh);
    if (pointsWide <= 0 || pointsHigh <= 0 || pixelsWide <= 0 || pixelsHigh <= 0) return;
    const platform::Fit shown = platform::FitPicture(Window.width, Window.height, pixelsWide, pixelsHigh);
    if (shown.width <= 0 || shown.height <= 0) return;
    const platform::PicturePoint at = platform::PicturePointAt(
        shown, Window.width, Window.height, static_cast<long long>(windowX) * pixelsWide / pointsWide,
        static_cast<long long>(windowY) * pixelsHigh / pointsHigh);
    Window.mouseX = at.x;
    Window.mouseY = at.y;
}

void HandleEvents() {
    bool moved = false;
    bool pressed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_MOUSEMOTION: moved = true; break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) Window.buttonDown = pressed = true;
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) Window.buttonDown = false;
                break;
            case SDL_MOUSEWHEEL: {
                const int y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                if (y > 0) Window.wheel += Window.wheelStep;
                if (y < 0) Window.wheel -= Window.wheelStep;
                break;
            }
#if !defined(_WIN32)
            case SDL_KEYDOWN:
                if (event.key.repeat == 0) platform::KeyStateDown(VirtualKey(event.key.keysym.sym));
                break;
            case SDL_KEYUP: platform::KeyStateUp(VirtualKey(event.key.keysym.sym)); break;
#endif
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Window.active = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Window.active = false;
                sdl::RedrawAll();
                break;
            case SDL_RENDER_DEVICE_RESET: sdl::RenderDeviceReset(); break;
            case SDL_RENDER_TARGETS_RESET: sdl::RedrawAll(); break;
            default: break;
        }
    }
    if (moved) ReadPointer();
    // A press and its release within one frame still count as a click for that frame.
    Window.button = Window.buttonDown || pressed ? 1 : 0;
}

// The display the window opens on: the one holding the pointer, else the first.
int DisplayUnderPointer() {
    SDL_Point pointer{0, 0};
    SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds) == SDL_TRUE) return i;
    }
    return 0;
}

// Where the display under the window changes size (a monitor plugged in, a new resolution) and neither SDL
// nor the window manager refits the window, it is refitted here; the picture and the pointer follow it.
void FollowDisplay() {
#if defined(__linux__)
    constexpr int CheckEvery = 30;
    if (Window.windowed || ++Window.presents % CheckEvery != 0) return;
    SDL_Rect display;
    if (!sdl::X11MonitorBounds(Window.window, display)) return;
    SDL_Rect window;
    SDL_GetWindowPosition(Window.window, &window.x, &window.y);
    SDL_GetWindowSize(Window.window, &window.w, &window.h);
    if (display.x != window.x || display.y != window.y || display.w != window.w || display.h != window.h)
        sdl::X11FitWindow(Window.window, display);
#endif
}

// Where the display does not wait for the retrace (no vsync, some drivers, virtual displays), wait out
// the rest of the refresh period, so frame-counted animation never runs fast.
void PaceToRefresh() {
    const Clock::time_point due = Window.lastPresent + Window.refreshPeriod;
    const Clock::time_point now = Clock::now();
    if (now + Window.refreshPeriod / 10 < due) {
        std::this_thread::sleep_until(due);
        Window.lastPresent = due;
    } else {
        Window.lastPresent = now;
    }
}

}  // namespace

namespace platform {

void SetCloseEndsProgram(int closeEnds) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, closeEnds != 0 ? "1" : "0");
    // SDL would turn SIGINT and SIGTERM into a quit request, which this program ignores.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

void ConfigureDisplay(int askFullScreen, int windowed) {
    // Nothing is ever asked.
    static_cast<void>(askFullScreen);
    Window.windowed = windowed != 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

int OpenWindow(const char* title, int width, int height) {
    // Only real displays: SDL would otherwise fall back to an invisible offscreen driver. A driver
    // named in SDL_VIDEODRIVER still takes precedence.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, VideoDrivers());
    QuietenSoundLibrary();
    SDL_SetMainReady();
    Window.failure[0] = '\0';
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return InitFailed();
    if (SDL_GetNumVideoDisplays() < 1) return NoDisplay();
    constexpr const char* What = "the window could not be opened";
    const int display = DisplayUnderPointer();
    SDL_DisplayMode mode;
    SDL_Rect bounds;
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        return Failed(What, SDL_GetError());
    if (mode.refresh_rate > 0) Window.refreshPeriod = std::chrono::microseconds(1000000 / mode.refresh_rate);
    Window.width = width;
    Window.height = height;
    // Full screen, made as large as the display from its corner: where no window manager puts it full
    // screen, it still covers the display, as the picture drawn for it does. High-DPI: a scaled desktop
    // must not blur it.
    Window.window = Window.windowed ? CreateDesktopWindow(title, display, width, height)
                                    : SDL_CreateWindow(title, bounds.x, bounds.y, bounds.w, bounds.h,
                                                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
    if (Window.window == nullptr) return Failed(What, SDL_GetError());
    sdl::SetWindowIcon(Window.window);
    if (!sdl::OpenPresenter(Window.window, width, height)) return Failed("no picture can be shown", SDL_GetError());
#if defined(__linux__)
    sdl::X11EndWhenTheDisplayCloses(Window.window);
#endif
    SDL_ShowCursor(SDL_DISABLE);
    Window.lastPresent = Clock::now();
    return 1;
}

const char* OpenFailure() { return Window.failure; }

int Present(const std::uint32_t* pixels) {
    FollowDisplay();
    HandleEvents();
    if (Window.active) {
        sdl::ShowPicture(pixels);
    } else {
        sdl::RedrawAll();  // the surface falls behind the frames it does not show
    }
    PaceToRefresh();
    std::this_thread::yield();
    return 1;
}

int MouseX() { return Window.mouseX; }
int MouseY() { return Window.mouseY; }
int MouseLeftButton() { return Window.button; }
int WheelCounter() { return Window.wheel; }

void SetWheel(int step, int counter) {
    Window.wheelStep = step;
    Window.wheel = counter;
}

#if !defined(_WIN32)
// Counts like its Windows namesake, but the system pointer never shows over the window: the program
// draws its own.
int ShowCursor(bool show) {
    Window.cursorCounter += show ? 1 : -1;
    SDL_ShowCursor(SDL_DISABLE);
    return Window.cursorCounter;
}
#endif

}  // namespace platform
