#include "platform/sdl/sdl_present.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <filesystem>

#include "platform/sdl/x11_screen.h"
#endif

namespace sdl {
namespace {

struct PresenterState {
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    // On a display with a GPU: a renderer scales a streaming texture. Without one: the window surface.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Surface* picture = nullptr;  // wraps the frame buffer, for surfaces of another pixel format
    const std::uint32_t* picturePixels = nullptr;
    std::vector<std::uint32_t> shown;  // the picture as the window surface shows it
    std::vector<SDL_Rect> bands;
    SDL_Rect mapped{0, 0, 0, 0};     // where the picture was last scaled to
    std::vector<int> sourceColumn;   // of each surface column, the picture column it shows
    std::vector<int> firstColumnOf;  // of each picture column, the first surface column showing it
    std::vector<int> firstRowOf;
    bool redrawAll = true;
};

PresenterState Presenter;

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

// Whether a GL renderer could draw on a GPU: on Linux only with a render node, and under X11 only where the
// server offers direct rendering. Where it would rasterise on the processor, merely creating it costs a
// quarter of a second, tens of megabytes and a dozen threads that outlive it, so it is not even tried.
bool GpuLikely(SDL_Window* window) {
#if defined(__linux__)
    std::error_code error;
    bool renderNode = false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        renderNode = renderNode || entry.path().filename().string().rfind("renderD", 0) == 0;
    return renderNode && X11DirectRendering(window);
#else
    static_cast<void>(window);
    return true;
#endif
}

// A renderer that draws on the GPU, or none where the only one there is would rasterise on the processor.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    if (!GpuLikely(window)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return nullptr;
    }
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
    Presenter.texture = SDL_CreateTexture(Presenter.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          Presenter.width, Presenter.height);
    return Presenter.texture != nullptr;
}

void ShowThroughRenderer(const std::uint32_t* pixels) {
    if (Presenter.texture == nullptr && !CreateTexture()) return;
    SDL_UpdateTexture(Presenter.texture, nullptr, pixels, Presenter.width * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetRenderDrawColor(Presenter.renderer, 0, 0, 0, 255);
    SDL_RenderClear(Presenter.renderer);
    SDL_RenderCopy(Presenter.renderer, Presenter.texture, nullptr, nullptr);
    SDL_RenderPresent(Presenter.renderer);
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
    map(Presenter.width, target.w, Presenter.sourceColumn, Presenter.firstColumnOf);
    map(Presenter.height, target.h, sourceRow, Presenter.firstRowOf);
    Presenter.mapped = target;
}

// Columns first..last of one picture row onto the surface rows it covers: scaled into the first, copied to
// the rest.
void PutRow(SDL_Surface* surface, const SDL_Rect& target, int row, int first, int last) {
    const auto index = [](int i) { return static_cast<std::size_t>(i); };
    const auto surfaceRow = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(target.y + y) * surface->pitch) +
               target.x;
    };
    const std::uint32_t* from = &Presenter.shown[index(row) * index(Presenter.width)];
    const int left = Presenter.firstColumnOf[index(first)];
    const int right = Presenter.firstColumnOf[index(last + 1)];
    const int top = Presenter.firstRowOf[index(row)];
    const int bottom = Presenter.firstRowOf[index(row + 1)];
    if (top >= bottom) return;
    std::uint32_t* out = surfaceRow(top);
    if (target.w == Presenter.width) {
        std::memcpy(out + left, from + left, index(right - left) * sizeof(std::uint32_t));
    } else {
        for (int x = left; x < right; ++x) out[x] = from[Presenter.sourceColumn[index(x)]];
    }
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(surfaceRow(y) + left, out + left, index(right - left) * sizeof(std::uint32_t));
}

// Takes the changed columns of one row into the picture shown; false when the row is as shown.
bool TakeChangedRow(const std::uint32_t* now, std::uint32_t* shown, int width, int& first, int& last) {
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof *now;
    if (std::memcmp(shown, now, bytes) == 0) return false;
    first = 0;
    while (shown[first] == now[first]) ++first;
    last = width - 1;
    while (shown[last] == now[last]) --last;
    std::memcpy(shown + first, now + first, static_cast<std::size_t>(last - first + 1) * sizeof *now);
    return true;
}

void ShowOnSurface(const std::uint32_t* pixels) {
    SDL_Surface* surface = SDL_GetWindowSurface(Presenter.window);
    if (surface == nullptr) return;
    const SDL_Rect target = ShownRect(surface->w, surface->h);
    if (Presenter.redrawAll) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
        if (Presenter.picture == nullptr || Presenter.picturePixels != pixels) {
            SDL_FreeSurface(Presenter.picture);
            Presenter.picture =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), Presenter.width,
                                                   Presenter.height, 32, Presenter.width * 4, SDL_PIXELFORMAT_RGB888);
            Presenter.picturePixels = pixels;
            if (Presenter.picture == nullptr) return;
        }
        SDL_Rect to = target;
        SDL_BlitScaled(Presenter.picture, nullptr, surface, &to);
        SDL_UpdateWindowSurface(Presenter.window);
        Presenter.redrawAll = false;
        return;
    }
    if (target.w != Presenter.mapped.w || target.h != Presenter.mapped.h) {
        MapPicture(target);
        Presenter.redrawAll = true;
    }
    // Each row is compared with the picture shown; only bands of rows that changed are scaled and sent.
    // Unscaled, the surface itself is the picture shown.
    const bool unscaled = target.w == Presenter.width && target.h == Presenter.height;
    Presenter.bands.clear();
    const auto changed = [&](int row) {
        const std::uint32_t* now = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(Presenter.width);
        std::uint32_t* shown =
            unscaled ? reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                        static_cast<std::ptrdiff_t>(target.y + row) * surface->pitch) +
                           target.x
                     : &Presenter.shown[static_cast<std::size_t>(row) * static_cast<std::size_t>(Presenter.width)];
        int first = 0;
        int last = Presenter.width - 1;
        if (Presenter.redrawAll) {
            std::memcpy(shown, now, static_cast<std::size_t>(Presenter.width) * sizeof *now);
        } else if (!TakeChangedRow(now, shown, Presenter.width, first, last)) {
            return false;
        }
        if (!unscaled) PutRow(surface, target, row, first, last);
        return true;
    };
    for (int y = 0; y < Presenter.height; ++y) {
        if (!changed(y)) continue;
        const int first = y;
        while (y + 1 < Presenter.height && changed(y + 1)) ++y;
        const int top = Presenter.firstRowOf[static_cast<std::size_t>(first)];
        const int bottom = Presenter.firstRowOf[static_cast<std::size_t>(y) + 1];
        Presenter.bands.push_back({target.x, target.y + top, target.w, bottom - top});
        ++y;  // the row that ended the band is known unchanged
    }
    if (Presenter.redrawAll) {
        SDL_UpdateWindowSurface(Presenter.window);
    } else if (!Presenter.bands.empty()) {
        SDL_UpdateWindowSurfaceRects(Presenter.window, Presenter.bands.data(),
                                     static_cast<int>(Presenter.bands.size()));
    }
    Presenter.redrawAll = false;
}

}  // namespace

bool OpenPresenter(SDL_Window* window, int width, int height) {
    Presenter.window = window;
    Presenter.width = width;
    Presenter.height = height;
    Presenter.renderer = CreateRenderer(window);
    if (Presenter.renderer != nullptr)
        return SDL_RenderSetLogicalSize(Presenter.renderer, width, height) == 0 && CreateTexture();
    if (SDL_GetWindowSurface(window) == nullptr) return false;
    Presenter.shown.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    Presenter.bands.reserve(static_cast<std::size_t>(height));
    return true;
}

void ShowPicture(const std::uint32_t* pixels) {
    if (Presenter.renderer != nullptr) {
        ShowThroughRenderer(pixels);
    } else {
        ShowOnSurface(pixels);
    }
}

void RedrawAll() { Presenter.redrawAll = true; }

void RenderDeviceReset() {
    if (Presenter.renderer == nullptr) return;
    SDL_DestroyTexture(Presenter.texture);
    CreateTexture();
}

// Worked out in integers, like the renderer's own letterbox.
SDL_Rect ShownRect(int pixelsWide, int pixelsHigh) {
    long long wide = pixelsWide;
    long long high = pixelsHigh;
    // The picture spans the whole width when the window is relatively taller than 4:3, else the height.
    if (static_cast<long long>(pixelsWide) * Presenter.height > static_cast<long long>(pixelsHigh) * Presenter.width) {
        wide = static_cast<long long>(pixelsHigh) * Presenter.width / Presenter.height;
    } else {
        high = static_cast<long long>(pixelsWide) * Presenter.height / Presenter.width;
    }
    return {static_cast<int>((pixelsWide - wide) / 2), static_cast<int>((pixelsHigh - high) / 2),
            static_cast<int>(wide), static_cast<int>(high)};
}

}  // namespace sdl
