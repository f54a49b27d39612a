// The browser page as the program's full-screen window: the canvas, the pointer, the wheel and the keys
// through Emscripten's HTML5 API, and the pace of the frames from the page's animation frames.
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/common/scaler.h"
#include "platform/framebuffer_window.h"
#include "platform/key_names.h"
#include "platform/key_state.h"
#include "platform/system.h"
#include "platform/web/web_page.h"

namespace {

constexpr int MaxWidth = 800;
constexpr int MaxHeight = 600;
constexpr const char* Screen = "#screen";

struct WindowState {
    int width = 0;
    int height = 0;
    // Input since the last Present: where the pointer is, in CSS pixels of the page, and what happened.
    double clientX = 0;
    double clientY = 0;
    bool moved = false;
    bool buttonDown = false;
    bool pressed = false;
    long touch = -1;  // the finger that acts as the pointer, or -1
    int wheelSteps = 0;
    int wheelStep = 1;
    // As of the last Present.
    int mouseX = 0;
    int mouseY = 0;
    int button = 0;
    int wheel = 0;
    int cursorCounter = 0;
    // Where the picture lies, in device pixels of the page, and how many of those make a CSS pixel.
    sdl::Fit shown{0, 0, 0, 0, 0};
    double pixelRatio = 1;
    bool showAll = true;
};

WindowState Window;

// The picture as last shown (0x00RRGGBB) and as the canvas takes it (bytes R, G, B, A).
std::uint32_t ShownPixels[MaxWidth * MaxHeight];
std::uint32_t CanvasPixels[MaxWidth * MaxHeight];

void PlaceCanvas() {
    double cssWide = 0;
    double cssHigh = 0;
    if (emscripten_get_element_css_size(Screen, &cssWide, &cssHigh) != EMSCRIPTEN_RESULT_SUCCESS) return;
    Window.pixelRatio = emscripten_get_device_pixel_ratio();
    // Where the desktop program puts the picture on a display of the page's device pixels: at a whole
    // scale where one nearly fills it, else as large as fits.
    Window.shown =
        sdl::FitPicture(Window.width, Window.height, static_cast<int>(std::lround(cssWide * Window.pixelRatio)),
                        static_cast<int>(std::lround(cssHigh * Window.pixelRatio)));
    const double css = 1 / Window.pixelRatio;
    WebPlaceCanvas(Window.shown.x * css, Window.shown.y * css, Window.shown.width * css, Window.shown.height * css);
}

// The pointer mapped into the picture from the centre of its device pixel, as the picture is scaled, so
// the black bars clamp to the picture's edges.
void ReadPointer() {
    if (Window.shown.width <= 0 || Window.shown.height <= 0) return;
    const auto toPicture = [](double client, long long start, long long extent, int size) {
        const long long at = static_cast<long long>(std::floor(client * Window.pixelRatio));
        if (at < start) return 0;
        return static_cast<int>(std::min<long long>((2 * (at - start) + 1) * size / (2 * extent), size - 1));
    };
    Window.mouseX = toPicture(Window.clientX, Window.shown.x, Window.shown.width, Window.width);
    Window.mouseY = toPicture(Window.clientY, Window.shown.y, Window.shown.height, Window.height);
}

void PointerAt(double clientX, double clientY) {
    if (clientX == Window.clientX && clientY == Window.clientY) return;
    Window.clientX = clientX;
    Window.clientY = clientY;
    Window.moved = true;
}

void PressButton() { Window.buttonDown = Window.pressed = true; }

int VirtualKey(const char* key) {
    for (const platform::KeyName& name : platform::KeyNameTable)
        if (std::strcmp(key, name.browserKey) == 0) return name.virtualKey;
    return -1;
}

// Away from the page, a key or the button let go is never seen: none is left held.
void LetGoOfEverything() {
    for (const platform::KeyName& name : platform::KeyNameTable) platform::KeyStateUp(name.virtualKey);
    Window.buttonDown = false;
    Window.touch = -1;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    PointerAt(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    if (event->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) PressButton();
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) Window.buttonDown = false;
    return EM_FALSE;
}

// One step a wheel event, whatever its size: up (away from the reader) adds, down subtracts.
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void*) {
    if (event->deltaY < 0) ++Window.wheelSteps;
    if (event->deltaY > 0) --Window.wheelSteps;
    return EM_TRUE;
}

// The first finger down is the pointer and its left button, until it lifts.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && Window.touch < 0) {
            Window.touch = touch.identifier;
            PointerAt(static_cast<double>(touch.clientX), static_cast<double>(touch.clientY));
            PressButton();
        } else if (touch.identifier == Window.touch) {
            PointerAt(static_cast<double>(touch.clientX), static_cast<double>(touch.clientY));
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                Window.buttonDown = false;
                Window.touch = -1;
            }
        }
    }
    return EM_TRUE;
}

// The keys the program reads are the program's alone; every other key keeps its meaning in the browser.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const int key = VirtualKey(event->key);
    if (key < 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !event->repeat) platform::KeyStateDown(key);
    if (type == EMSCRIPTEN_EVENT_KEYUP) platform::KeyStateUp(key);
    return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    LetGoOfEverything();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) LetGoOfEverything();
    web::SetClockRunning(!event->hidden);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    PlaceCanvas();
    return EM_FALSE;
}

void ListenToThePage() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // Pressed on the page; moved and let go anywhere, also outside the browser's window while held.
    emscripten_set_mousedown_callback(Screen, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(window, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(Screen, nullptr, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(Screen, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(Screen, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(Screen, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(Screen, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, OnKey);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, OnBlur);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(window, nullptr, EM_TRUE, OnResize);
}

// Whether a row differs from the one shown, 32 bytes at a time.
bool RowChanged(const std::uint32_t* row, const std::uint32_t* shownRow, int width) {
    constexpr int Block = 8;
    int x = 0;
    for (; x + Block <= width; x += Block) {
        std::uint64_t now[4];
        std::uint64_t before[4];
        std::memcpy(now, row + x, sizeof now);
        std::memcpy(before, shownRow + x, sizeof before);
        if (((now[0] ^ before[0]) | (now[1] ^ before[1]) | (now[2] ^ before[2]) | (now[3] ^ before[3])) != 0)
            return true;
    }
    for (; x < width; ++x)
        if (row[x] != shownRow[x]) return true;
    return false;
}

// Each row is compared with the picture shown; only bands of rows that changed go to the canvas.
void ShowPicture(const std::uint32_t* pixels) {
    const std::size_t width = static_cast<std::size_t>(Window.width);
    int first = -1;
    for (int y = 0; y <= Window.height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * width;
        if (y < Window.height && (Window.showAll || RowChanged(pixels + at, ShownPixels + at, Window.width))) {
            if (first < 0) first = y;
            for (std::size_t i = at; i < at + width; ++i) {
                const std::uint32_t pixel = pixels[i];
                ShownPixels[i] = pixel;
                CanvasPixels[i] = 0xFF000000u | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
            }
        } else if (first >= 0) {
            WebShowRows(CanvasPixels, first, y - first);
            first = -1;
        }
    }
    Window.showAll = false;
}

}  // namespace

namespace platform {

// A tab's close cannot be refused, and the page has no question to ask: nothing to set.
void SetCloseEndsProgram(int) {}
void ConfigureDisplay(int, int) {}

int OpenWindow(const char* title, int width, int height) {
    if (width <= 0 || height <= 0 || width > MaxWidth || height > MaxHeight || WebOpenPage(width, height) == 0)
        return 0;
    Window.width = width;
    Window.height = height;
    emscripten_set_window_title(title);
    PlaceCanvas();
    ListenToThePage();
    // A page opened in a tab behind others starts hidden, its clock held until it shows.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        web::SetClockRunning(!visibility.hidden);
    return 1;
}

// The page's display is its canvas.
const char* OpenFailure() { return "no display: the page has no canvas to draw on"; }

// While the tab is hidden the page has no animation frames, so the program waits here, and neither draws
// nor sounds until the reader comes back.
int Present(const std::uint32_t* pixels) {
    if (Window.moved) ReadPointer();
    Window.moved = false;
    // A press and its release within one frame still count as a click for that frame.
    Window.button = Window.buttonDown || Window.pressed ? 1 : 0;
    Window.pressed = false;
    Window.wheel += Window.wheelSteps * Window.wheelStep;
    Window.wheelSteps = 0;
    ShowPicture(pixels);
    WebWaitForFrame();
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

// Counts like its Windows namesake; the page never shows the system pointer over the picture.
int ShowCursor(bool show) {
    Window.cursorCounter += show ? 1 : -1;
    return Window.cursorCounter;
}

}  // namespace platform
