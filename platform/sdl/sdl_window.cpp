// The full-screen window on SDL2: a desktop-sized window, the picture scaled with its aspect kept.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/framebuffer_window.h"
#include "platform/key_state.h"
#include "platform/system.h"

namespace {

using Clock = std::chrono::steady_clock;

struct WindowState {
    SDL_Window* window = nullptr;
    // On a display with a GPU: a renderer scales a streaming texture. Where GL would rasterise on the
    // processor, there is no renderer: the picture goes to the window surface, and unscaled only the
    // rows that changed since the last frame travel to the display.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Surface* picture = nullptr;  // wraps the frame buffer for blits onto the window surface
    const std::uint32_t* picturePixels = nullptr;
    std::vector<SDL_Rect> bands;
    std::vector<platform::RowSpan> changedSpans;  // empty without a promise for the next Present
    std::vector<std::uint32_t> shown;             // the picture as the window surface shows it
    SDL_Rect mapped{0, 0, 0, 0};                  // where the picture was last scaled to
    std::vector<int> sourceColumn;                // of each surface column, the picture column it shows
    std::vector<int> firstColumnOf;               // of each picture column, the first surface column showing it
    std::vector<int> firstRowOf;
    bool redrawAll = true;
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
    Clock::duration refreshPeriod = std::chrono::microseconds(16667);
    Clock::time_point lastPresent{};
};

WindowState Window;

// Windows answers key state queries itself; elsewhere the key events feed them.
#if !defined(_WIN32)
int VirtualKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return platform::VkEscape;
        case SDLK_UP: return platform::VkUp;
        case SDLK_DOWN: return platform::VkDown;
        default: return -1;
    }
}
#endif

// A GL driver that rasterises on the processor (virtual displays, machines without a GPU) costs many
// times what SDL's own software blit does for one textured quad.
bool RasterisesOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GlRenderer = 0x1F01;
    const char* name = getString != nullptr ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    return name != nullptr && (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
                               std::strstr(name, "swrast") != nullptr);
}

// A renderer that draws on the GPU, or none where the only one there is would rasterise on the processor.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr && RasterisesOnTheProcessor(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (renderer == nullptr) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return renderer;
}

bool CreateTexture() {
    Window.texture = SDL_CreateTexture(Window.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       Window.width, Window.height);
    return Window.texture != nullptr;
}

// Where the picture lies in a window of that many pixels: as large as fits with its aspect kept, centred.
// Worked out in integers, like the renderer's own letterbox.
SDL_Rect ShownRect(int pixelsWide, int pixelsHigh) {
    long long wide = pixelsWide;
    long long high = pixelsHigh;
    // The picture spans the whole width when the window is relatively taller than 4:3, else the height.
    if (static_cast<long long>(pixelsWide) * Window.height > static_cast<long long>(pixelsHigh) * Window.width) {
        wide = static_cast<long long>(pixelsHigh) * Window.width / Window.height;
    } else {
        high = static_cast<long long>(pixelsWide) * Window.height / Window.width;
    }
    return {static_cast<int>((pixelsWide - wide) / 2), static_cast<int>((pixelsHigh - high) / 2),
            static_cast<int>(wide), static_cast<int>(high)};
}

// Mouse positions mapped into the picture, so the black bars clamp to its edges. The letterbox is worked
// out in integers: a float scale puts some pixel edges a hair below the exact boundary.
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
    const long long pixelX = static_cast<long long>(windowX) * pixelsWide / pointsWide;
    const long long pixelY = static_cast<long long>(windowY) * pixelsHigh / pointsHigh;
    const SDL_Rect shown = ShownRect(pixelsWide, pixelsHigh);
    const auto toPicture = [](long long at, long long start, long long extent, int size) {
        if (at < start) return 0;
        return static_cast<int>(std::min<long long>((at - start) * size / extent, size - 1));
    };
    Window.mouseX = toPicture(pixelX, shown.x, shown.w, Window.width);
    Window.mouseY = toPicture(pixelY, shown.y, shown.h, Window.height);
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
                Window.redrawAll = true;
                break;
            case SDL_RENDER_DEVICE_RESET:
                // The texture went with the device; a new one is filled by the next frame.
                if (Window.renderer != nullptr) {
                    SDL_DestroyTexture(Window.texture);
                    CreateTexture();
                }
                break;
            default: break;
        }
    }
    if (moved) ReadPointer();
    // A press and its release within one frame still count as a click for that frame.
    Window.button = Window.buttonDown || pressed ? 1 : 0;
}

void ShowThroughRenderer(const std::uint32_t* pixels) {
    if (Window.texture == nullptr && !CreateTexture()) return;
    SDL_UpdateTexture(Window.texture, nullptr, pixels, Window.width * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetRenderDrawColor(Window.renderer, 0, 0, 0, 255);
    SDL_RenderClear(Window.renderer);
    SDL_RenderCopy(Window.renderer, Window.texture, nullptr, nullptr);
    SDL_RenderPresent(Window.renderer);
}

// Nearest-pixel scaling from the centre of each surface pixel, worked out once per size: the surface
// columns and rows each picture column and row covers, first..next's first.
void MapPicture(const SDL_Rect& target) {
    const auto map = [](int from, int to, std::vector<int>& source, std::vector<int>& firstOf) {
        source.resize(static_cast<std::size_t>(to));
        firstOf.assign(static_cast<std::size_t>(from) + 1, to);
        for (int i = to - 1; i >= 0; --i) {
            source[static_cast<std::size_t>(i)] = static_cast<int>((2LL * i + 1) * from / (2LL * to));
            firstOf[static_cast<std::size_t>(source[static_cast<std::size_t>(i)])] = i;
        }
        // Shrunk, some picture pixels show nowhere: they cover nothing, up to the next that shows.
        for (int c = from - 1; c >= 0; --c)
            firstOf[static_cast<std::size_t>(c)] =
                std::min(firstOf[static_cast<std::size_t>(c)], firstOf[static_cast<std::size_t>(c) + 1]);
    };
    std::vector<int> sourceRow;
    map(Window.width, target.w, Window.sourceColumn, Window.firstColumnOf);
    map(Window.height, target.h, sourceRow, Window.firstRowOf);
    Window.mapped = target;
}

// Columns of one picture row onto the surface rows it covers: scaled into the first, copied to the rest.
void PutRow(SDL_Surface* surface, const SDL_Rect& target, int row, platform::RowSpan columns) {
    const auto index = [](int i) { return static_cast<std::size_t>(i); };
    const auto surfaceRow = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(target.y + y) * surface->pitch) +
               target.x;
    };
    const std::uint32_t* from = &Window.shown[index(row) * index(Window.width)];
    const int left = Window.firstColumnOf[index(columns.first)];
    const int right = Window.firstColumnOf[index(columns.last + 1)];
    const int top = Window.firstRowOf[index(row)];
    const int bottom = Window.firstRowOf[index(row + 1)];
    if (top >= bottom) return;
    std::uint32_t* first = surfaceRow(top);
    if (target.w == Window.width) {
        std::memcpy(first + left, from + left, index(right - left) * sizeof(std::uint32_t));
    } else {
        for (int x = left; x < right; ++x) first[x] = from[Window.sourceColumn[index(x)]];
    }
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(surfaceRow(y) + left, first + left, index(right - left) * sizeof(std::uint32_t));
}

void ShowOnSurface(const std::uint32_t* pixels) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window.window);
    if (surface == nullptr) return;
    if (Window.picture == nullptr || Window.picturePixels != pixels) {
        SDL_FreeSurface(Window.picture);
        Window.picture =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), Window.width, Window.height, 32,
                                               Window.width * 4, SDL_PIXELFORMAT_RGB888);
        Window.picturePixels = pixels;
        Window.redrawAll = true;
        if (Window.picture == nullptr) return;
    }
    const SDL_Rect target = ShownRect(surface->w, surface->h);
    if (Window.redrawAll) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
        SDL_Rect to = target;
        SDL_BlitScaled(Window.picture, nullptr, surface, &to);
        SDL_UpdateWindowSurface(Window.window);
        Window.redrawAll = false;
        return;
    }
    if (target.w != Window.mapped.w || target.h != Window.mapped.h) {
        MapPicture(target);
        Window.redrawAll = true;
    }
    // Only the pixels that can have changed are compared with the picture shown, and only the bands of rows
    // that did change are scaled onto the surface and sent.
    Window.bands.clear();
    const bool promised = !Window.redrawAll && !Window.changedSpans.empty();
    const auto changed = [&](int row) {
        const platform::RowSpan columns =
            promised ? Window.changedSpans[static_cast<std::size_t>(row)] : platform::RowSpan{0, Window.width - 1};
        if (columns.first > columns.last) return false;
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(row) * Window.width + columns.first;
        const std::size_t bytes = static_cast<std::size_t>(columns.last - columns.first + 1) * sizeof(std::uint32_t);
        if (!Window.redrawAll && std::memcmp(&Window.shown[static_cast<std::size_t>(at)], pixels + at, bytes) == 0)
            return false;
        std::memcpy(&Window.shown[static_cast<std::size_t>(at)], pixels + at, bytes);
        PutRow(surface, target, row, columns);
        return true;
    };
    for (int y = 0; y < Window.height; ++y) {
        if (!changed(y)) continue;
        const int first = y;
        while (y + 1 < Window.height && changed(y + 1)) ++y;
        const int top = Window.firstRowOf[static_cast<std::size_t>(first)];
        const int bottom = Window.firstRowOf[static_cast<std::size_t>(y) + 1];
        Window.bands.push_back({target.x, target.y + top, target.w, bottom - top});
        ++y;  // the row that ended the band is known unchanged
    }
    if (Window.redrawAll) {
        SDL_UpdateWindowSurface(Window.window);
    } else if (!Window.bands.empty()) {
        SDL_UpdateWindowSurfaceRects(Window.window, Window.bands.data(), static_cast<int>(Window.bands.size()));
    }
    Window.redrawAll = false;
}

void Show(const std::uint32_t* pixels) {
    if (Window.renderer != nullptr) {
        ShowThroughRenderer(pixels);
    } else {
        ShowOnSurface(pixels);
    }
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
    // Nothing is ever asked, and the window is always full screen.
    static_cast<void>(askFullScreen);
    static_cast<void>(windowed);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

int OpenWindow(const char* title, int width, int height) {
    // Only real displays: SDL would otherwise fall back to an invisible offscreen driver. A driver
    // named in SDL_VIDEODRIVER still takes precedence.
#if defined(_WIN32)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "windows");
#else
    // Wayland is tried only where a compositor is named: its client library complains on stderr.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") != nullptr ? "x11,wayland" : "x11");
#endif
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_GetNumVideoDisplays() < 1) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    if (mode.refresh_rate > 0) Window.refreshPeriod = std::chrono::microseconds(1000000 / mode.refresh_rate);
    Window.width = width;
    Window.height = height;
    // Made as large as the display from its corner: where no window manager puts it full screen, it still
    // covers the display, as the picture drawn for it does.
    Window.window = SDL_CreateWindow(title, 0, 0, mode.w, mode.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (Window.window == nullptr) return 0;
    Window.renderer = CreateRenderer(Window.window);
    if (Window.renderer != nullptr) {
        if (SDL_RenderSetLogicalSize(Window.renderer, width, height) != 0 || !CreateTexture()) return 0;
    } else {
        if (SDL_GetWindowSurface(Window.window) == nullptr) return 0;
        Window.shown.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        Window.bands.reserve(static_cast<std::size_t>(height));
    }
    SDL_ShowCursor(SDL_DISABLE);
    Window.lastPresent = Clock::now();
    return 1;
}

void SetChangedSpans(const RowSpan* changed) { Window.changedSpans.assign(changed, changed + Window.height); }

int Present(const std::uint32_t* pixels) {
    HandleEvents();
    if (Window.active) {
        Show(pixels);
    } else {
        Window.redrawAll = true;  // the surface falls behind the frames it does not show
    }
    Window.changedSpans.clear();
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
