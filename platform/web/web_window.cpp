// The browser page as the program's full-screen window: the canvas, the pointer, the wheel and the keys
// through Emscripten's HTML5 API, and the pace of the frames from the page's animation frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/common/displayed_picture.h"
#include "platform/common/fit.h"
#include "platform/common/scaler.h"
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
    // Mouse notches of the wheel, touchpad and finger since the last step, up (away from the reader)
    // above 0; a step is a whole one.
    double wheelNotches = 0;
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
    // WebGL scales the picture, or the canvas takes it scaled; its scaling's weights are to be sent.
    bool onGl = false;
    bool placeScaler = false;
    // The frame last presented, as it stays while the program waits for the page.
    const std::uint32_t* lastPicture = nullptr;
    bool frameYield = false;
};

WindowState Window;

// The picture on the canvas, whose pixels are the device pixels of the picture's place on the page, as the
// desktop program shows it there, in the canvas's order: on WebGL the picture itself, which it scales.
platform::DisplayedPicture Displayed;
std::vector<std::uint32_t> CanvasPixels;

// Where WebGL scales: the Scaler's weights of each axis, and which output pixels each picture pixel reaches.
struct GlScaling {
    platform::Axis columns;
    platform::Axis rows;
    std::vector<std::uint16_t> columnTable;
    std::vector<std::uint16_t> rowTable;
    int columnTaps = 0;
    int rowTaps = 0;
};

GlScaling Gl;

// An axis as WebGL takes it: taps + 1 rows of one word an output pixel, its first source pixel, then its
// weights, 0 after its last.
std::vector<std::uint16_t> WeightTable(const platform::Axis& axis, int& taps) {
    const std::size_t outputs = axis.first.size();
    taps = 1;
    for (std::size_t i = 0; i < outputs; ++i) taps = std::max(taps, axis.start[i + 1] - axis.start[i]);
    std::vector<std::uint16_t> table(outputs * static_cast<std::size_t>(taps + 1), 0);
    for (std::size_t i = 0; i < outputs; ++i) {
        table[i] = static_cast<std::uint16_t>(axis.first[i]);
        for (int k = axis.start[i]; k < axis.start[i + 1]; ++k)
            table[static_cast<std::size_t>(k - axis.start[i] + 1) * outputs + i] =
                axis.weights[static_cast<std::size_t>(k)];
    }
    return table;
}

void PlaceScaler() {
    const platform::Fit& fit = Displayed.Placed();
    Gl.columns = platform::MakeAxis(Window.width, fit.width);
    Gl.rows = platform::MakeAxis(Window.height, fit.height);
    Gl.columnTable = WeightTable(Gl.columns, Gl.columnTaps);
    Gl.rowTable = WeightTable(Gl.rows, Gl.rowTaps);
    WebPlaceScaler(Gl.columnTable.data(), Gl.columnTaps, Gl.rowTable.data(), Gl.rowTaps, fit.width, fit.height);
    Window.placeScaler = false;
}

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
        if (!Window.onGl) {
            const std::size_t pixels = static_cast<std::size_t>(fit.width) * static_cast<std::size_t>(fit.height);
            CanvasPixels.assign(pixels, 0);
        }
        Window.showAll = true;
    }
    const double css = 1 / Window.pixelRatio;
    WebPlaceCanvas(fit.width, fit.height, fit.x * css, fit.y * css, fit.width * css, fit.height * css);
    if (Window.onGl && (moved || Window.placeScaler)) PlaceScaler();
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
// On WebGL the changed picture rows go up as they are, with the output they reach.
void ShowPicture(const std::uint32_t* pixels) {
    const platform::Fit& fit = Displayed.Placed();
    if (fit.width <= 0 || fit.height <= 0) return;
    if (Window.onGl) {
        for (const platform::Band& band :
             Displayed.ShowUnscaled(pixels, Window.showAll, CanvasPixels.data(), Window.width))
            WebShowBand(CanvasPixels.data(), band.top, band.bottom, band.left, band.right,
                        Gl.rows.firstOut[static_cast<std::size_t>(band.top)],
                        Gl.rows.lastOut[static_cast<std::size_t>(band.bottom)],
                        Gl.columns.firstOut[static_cast<std::size_t>(band.left)],
                        Gl.columns.lastOut[static_cast<std::size_t>(band.right)]);
    } else {
        for (const platform::Band& band : Displayed.Show(pixels, Window.showAll, CanvasPixels.data(), fit.width))
            WebShowRect(CanvasPixels.data(), band.left, band.top, band.right - band.left + 1,
                        band.bottom - band.top + 1);
    }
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
}

// Up (away from the reader) above 0; a turn the other way starts afresh.
void AddNotches(double notches) {
    if (notches * Window.wheelNotches < 0) Window.wheelNotches = 0;
    Window.wheelNotches += notches;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    PointerAt(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    if (event->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) PressButton();
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) Window.buttonDown = false;
    return EM_FALSE;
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
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, OnKey);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, OnBlur);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(window, nullptr, EM_TRUE, OnResize);
}

}  // namespace

// The page's wheel and touch, which Emscripten's events do not tell apart (web_library.js).
extern "C" {

// A turn of the wheel or touchpad, in mouse notches, down (towards the reader) above 0.
EMSCRIPTEN_KEEPALIVE void WebWheelBy(double notches) { AddNotches(-notches); }

// A finger dragged down by that many CSS pixels, or up below 0: the text moves with it.
EMSCRIPTEN_KEEPALIVE void WebPanBy(double pixels) {
    const platform::Fit& fit = Displayed.Placed();
    if (fit.height > 0) AddNotches(pixels * Window.pixelRatio * Window.height / fit.height / platform::WheelStepRows);
}

// WebGL's context came back after a loss: its scaling and the whole picture go to it again.
EMSCRIPTEN_KEEPALIVE void WebShowAll() {
    Window.placeScaler = true;
    Window.showAll = true;
}

// The finger as the pointer at x, y in CSS pixels: button 1 held, 0 let go, 2 a tap (a click in one frame).
EMSCRIPTEN_KEEPALIVE void WebTouchPointer(double x, double y, int button) {
    PointerAt(x, y);
    if (button == 0) Window.buttonDown = false;
    if (button == 1 && !Window.buttonDown) PressButton();
    if (button == 2) Window.pressed = true;
}

}  // extern "C"

namespace web {

bool TakeFrameYield() {
    const bool yielded = Window.frameYield;
    Window.frameYield = false;
    return yielded;
}

}  // namespace web

namespace platform {

// A tab's close cannot be refused, and the page has no question to ask: nothing to set.
void SetCloseEndsProgram(int) {}
void ConfigureDisplay(int, int) {}

int OpenWindow(const char* title, int width, int height) {
    const int page = width > 0 && height > 0 ? WebOpenPage(width, height) : 0;
    if (page == 0) return 0;
    Window.width = width;
    Window.height = height;
    Window.onGl = page == 2;
    // WebGL takes the picture itself, in the canvas's order.
    if (Window.onGl) CanvasPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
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
    // Fractions of a notch that add up to one may fall a rounding short of it.
    const double slack = Window.wheelNotches > 0 ? 1e-6 : -1e-6;
    const int steps = static_cast<int>(Window.wheelNotches + slack);
    Window.wheelNotches -= steps;
    Window.wheel += steps * Window.wheelStep;
    if (Window.placeScaler) PlaceScaler();
    ShowPicture(pixels);
    Window.lastPicture = pixels;
    WebWaitForFrame();
    Window.frameYield = true;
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
