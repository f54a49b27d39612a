// The browser page as the program's full-screen window: the canvas, the pointer, the wheel and the keys
// through Emscripten's HTML5 API, and the pace of the frames from the page's animation frames.
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/common/displayed_picture.h"
#include "platform/common/fit.h"
#include "platform/framebuffer_window.h"
#include "platform/key_names.h"
#include "platform/key_state.h"
#include "platform/system.h"
#include "platform/web/web_page.h"

namespace {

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
    // How many device pixels of the page make a CSS pixel.
    double pixelRatio = 1;
    bool showAll = true;
    // The frame last presented, as it stays while the program waits for the page.
    const std::uint32_t* lastPicture = nullptr;
};

WindowState Window;

// The picture on the canvas, whose pixels are the device pixels of the picture's place on the page, as the
// desktop program shows it there, in the canvas's order.
platform::DisplayedPicture Displayed;
std::vector<std::uint32_t> CanvasPixels;

// Where the desktop program puts the picture on a display of the page's device pixels: at a whole scale
// where one nearly fills it, else as large as fits, scaled evenly.
void PlaceCanvas() {
    double cssWide = 0;
    double cssHigh = 0;
    if (emscripten_get_element_css_size(Screen, &cssWide, &cssHigh) != EMSCRIPTEN_RESULT_SUCCESS) return;
    Window.pixelRatio = emscripten_get_device_pixel_ratio();
    const bool moved = Displayed.Place(static_cast<int>(std::lround(cssWide * Window.pixelRatio)),
                                       static_cast<int>(std::lround(cssHigh * Window.pixelRatio)));
    const platform::Fit& fit = Displayed.Placed();
    if (moved) {
        const std::size_t pixels = static_cast<std::size_t>(fit.width) * static_cast<std::size_t>(fit.height);
        CanvasPixels.assign(pixels, 0);
        Window.showAll = true;
    }
    const double css = 1 / Window.pixelRatio;
    WebPlaceCanvas(fit.width, fit.height, fit.x * css, fit.y * css, fit.width * css, fit.height * css);
}

// From the device pixel under the pointer, as the desktop program maps it.
void ReadPointer() {
    const platform::Fit& fit = Displayed.Placed();
    if (fit.width <= 0 || fit.height <= 0) return;
    const platform::PicturePoint at = platform::PicturePointAt(
        fit, Window.width, Window.height, static_cast<long long>(std::floor(Window.clientX * Window.pixelRatio)),
        static_cast<long long>(std::floor(Window.clientY * Window.pixelRatio)));
    Window.mouseX = at.x;
    Window.mouseY = at.y;
}

// What changed since the picture last shown is scaled onto the canvas's picture, and each band of changed
// rows goes to the canvas as one rectangle.
void ShowPicture(const std::uint32_t* pixels) {
    const platform::Fit& fit = Displayed.Placed();
    if (fit.width <= 0 || fit.height <= 0) return;
    for (const platform::Band& band : Displayed.Show(pixels, Window.showAll, CanvasPixels.data(), fit.width))
        WebShowRect(CanvasPixels.data(), band.left, band.top, band.right - band.left + 1, band.bottom - band.top + 1);
    Window.showAll = false;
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

// A canvas of a new size is cleared: the picture last presented goes on it at once, not a frame later.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    PlaceCanvas();
    if (Window.showAll && Window.lastPicture != nullptr) ShowPicture(Window.lastPicture);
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

}  // namespace

namespace platform {

// A tab's close cannot be refused, and the page has no question to ask: nothing to set.
void SetCloseEndsProgram(int) {}
void ConfigureDisplay(int, int) {}

int OpenWindow(const char* title, int width, int height) {
    if (width <= 0 || height <= 0 || WebOpenPage() == 0) return 0;
    Window.width = width;
    Window.height = height;
    Displayed.Open(width, height, platform::DisplayOrder::Rgba);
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
    Window.lastPicture = pixels;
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
