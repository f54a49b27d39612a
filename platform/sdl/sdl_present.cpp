#include "platform/sdl/sdl_present.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/displayed_picture.h"
#include "platform/common/fit.h"
#include "platform/common/shown_picture.h"

#if defined(__linux__)
#include <filesystem>

#include "platform/sdl/x11_screen.h"
#endif

namespace sdl {
namespace {

using platform::Band;
using platform::Fit;
using platform::FitPicture;

struct PresenterState {
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    // On a display with a GPU: a renderer scales a streaming texture. Without one: the window surface.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* widened = nullptr;  // the picture scaled across only, for the pass that scales it down
    std::vector<SDL_Vertex> acrossMesh;
    std::vector<SDL_Vertex> downMesh;
    std::vector<int> meshIndices;
    SDL_Surface* picture = nullptr;  // wraps the frame buffer, for surfaces of another pixel format
    const std::uint32_t* picturePixels = nullptr;
    platform::ShownPicture shown;          // the GPU's texture, or a surface of another format
    platform::DisplayedPicture onSurface;  // the window surface
    std::vector<SDL_Rect> bands;
    Fit fitted{0, 0, 0, 0, 0};  // where the renderer last scaled the picture to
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
// A render driver named in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    const bool named = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    SDL_Renderer* renderer = nullptr;
    if (named || GpuLikely(window)) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer != nullptr && !named && RasterisesOnTheProcessor(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (renderer == nullptr) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return renderer;
}

bool CreateTexture() {
    Presenter.texture = SDL_CreateTexture(Presenter.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          Presenter.width, Presenter.height);
    Presenter.redrawAll = true;
    return Presenter.texture != nullptr;
}

// Rectangles of the display for bands of picture rows, placed at x, y.
void BandRects(const std::vector<Band>& bands, int x, int y) {
    Presenter.bands.clear();
    for (const Band& band : bands)
        Presenter.bands.push_back(
            {x + band.left, y + band.top, band.right - band.left + 1, band.bottom - band.top + 1});
}

// A mesh that draws a linearly filtered texture with each screen pixel taking the area it covers of the
// texels, along one axis: the texture coordinate stays on a texel's centre across the texel's own extent
// on the screen and moves to the next one only within one screen pixel of the edge between them, so the
// filter's weights there are exactly the shares of that pixel on either side. Needs a scale of at least 1.
std::vector<SDL_Vertex> AreaMesh(int texels, int onScreen, float across, bool horizontal) {
    const float scale = static_cast<float>(onScreen) / static_cast<float>(texels);
    std::vector<SDL_Vertex> mesh;
    const auto add = [&](float along, int texel) {
        const float u = (static_cast<float>(texel) + 0.5f) / static_cast<float>(texels);
        for (const float side : {0.0f, 1.0f}) {
            SDL_Vertex v{};
            v.position = horizontal ? SDL_FPoint{along, side * across} : SDL_FPoint{side * across, along};
            v.color = {255, 255, 255, 255};
            v.tex_coord = horizontal ? SDL_FPoint{u, side} : SDL_FPoint{side, u};
            mesh.push_back(v);
        }
    };
    add(0.0f, 0);
    for (int edge = 1; edge < texels; ++edge) {
        add(static_cast<float>(edge) * scale - 0.5f, edge - 1);
        add(static_cast<float>(edge) * scale + 0.5f, edge);
    }
    add(static_cast<float>(onScreen), texels - 1);
    return mesh;
}

// The two triangles of each strip between neighbouring pairs of a mesh's vertices.
std::vector<int> MeshIndices(std::size_t vertices) {
    std::vector<int> indices;
    for (int at = 0; at + 3 < static_cast<int>(vertices); at += 2)
        indices.insert(indices.end(), {at, at + 1, at + 2, at + 1, at + 3, at + 2});
    return indices;
}

// Sets up the scaled drawing for a new fit: a whole-number scale draws with nearest pixels; any other
// enlargement in two area-weighted passes, across into a texture and down onto the screen, which gives the
// surface path's very pixels; a reduction below the picture's size with plain linear filtering.
void FitRenderer(const Fit& fit) {
    SDL_DestroyTexture(Presenter.widened);
    Presenter.widened = nullptr;
    Presenter.acrossMesh.clear();
    Presenter.downMesh.clear();
    const bool smooth = fit.wholeScale == 0;
    SDL_SetTextureScaleMode(Presenter.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (!smooth || fit.width < Presenter.width || fit.height < Presenter.height) return;
    Presenter.widened = SDL_CreateTexture(Presenter.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                          fit.width, Presenter.height);
    if (Presenter.widened == nullptr) return;
    SDL_SetTextureScaleMode(Presenter.widened, SDL_ScaleModeLinear);
    Presenter.acrossMesh = AreaMesh(Presenter.width, fit.width, static_cast<float>(Presenter.height), true);
    Presenter.downMesh = AreaMesh(Presenter.height, fit.height, static_cast<float>(fit.width), false);
    for (SDL_Vertex& v : Presenter.downMesh) {
        v.position.x += static_cast<float>(fit.x);
        v.position.y += static_cast<float>(fit.y);
    }
    Presenter.meshIndices = MeshIndices(std::max(Presenter.acrossMesh.size(), Presenter.downMesh.size()));
}

void DrawMesh(SDL_Texture* texture, const std::vector<SDL_Vertex>& mesh) {
    SDL_RenderGeometry(Presenter.renderer, texture, mesh.data(), static_cast<int>(mesh.size()),
                       Presenter.meshIndices.data(), static_cast<int>((mesh.size() / 2 - 1) * 6));
}

// On the GPU: only the changed rows go up into the texture, and nothing is presented while nothing changed.
void ShowThroughRenderer(const std::uint32_t* pixels) {
    if (Presenter.texture == nullptr && !CreateTexture()) return;
    int outputWide = 0;
    int outputHigh = 0;
    SDL_GetRendererOutputSize(Presenter.renderer, &outputWide, &outputHigh);
    const Fit fit = FitPicture(Presenter.width, Presenter.height, outputWide, outputHigh);
    if (fit != Presenter.fitted) {
        Presenter.fitted = fit;
        FitRenderer(fit);
        Presenter.redrawAll = true;
    }
    if (!Presenter.shown.TakeChanges(pixels, Presenter.redrawAll)) return;
    BandRects(Presenter.shown.ChangedBands(), 0, 0);
    const int pitch = Presenter.width * static_cast<int>(sizeof(std::uint32_t));
    for (const SDL_Rect& band : Presenter.bands)
        SDL_UpdateTexture(Presenter.texture, &band,
                          Presenter.shown.Pixels() + static_cast<std::ptrdiff_t>(band.y) * Presenter.width + band.x,
                          pitch);
    SDL_SetRenderDrawColor(Presenter.renderer, 0, 0, 0, 255);
    if (Presenter.widened != nullptr && SDL_SetRenderTarget(Presenter.renderer, Presenter.widened) == 0) {
        DrawMesh(Presenter.texture, Presenter.acrossMesh);
        SDL_SetRenderTarget(Presenter.renderer, nullptr);
        SDL_RenderClear(Presenter.renderer);
        DrawMesh(Presenter.widened, Presenter.downMesh);
    } else {
        SDL_RenderClear(Presenter.renderer);
        const SDL_Rect to{fit.x, fit.y, fit.width, fit.height};
        SDL_RenderCopy(Presenter.renderer, Presenter.texture, nullptr, &to);
    }
    SDL_RenderPresent(Presenter.renderer);
    Presenter.redrawAll = false;
}

void ShowOnSurface(const std::uint32_t* pixels) {
    SDL_Surface* surface = SDL_GetWindowSurface(Presenter.window);
    if (surface == nullptr) return;
    if (Presenter.redrawAll) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
        // SDL converts the whole picture to the surface's format; nothing is done while nothing changed.
        if (Presenter.shown.Pixels() == nullptr) Presenter.shown.Open(Presenter.width, Presenter.height);
        if (!Presenter.shown.TakeChanges(pixels, Presenter.redrawAll)) return;
        if (Presenter.picture == nullptr || Presenter.picturePixels != pixels) {
            SDL_FreeSurface(Presenter.picture);
            Presenter.picture =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), Presenter.width,
                                                   Presenter.height, 32, Presenter.width * 4, SDL_PIXELFORMAT_RGB888);
            Presenter.picturePixels = pixels;
            if (Presenter.picture == nullptr) return;
        }
        const Fit fit = FitPicture(Presenter.width, Presenter.height, surface->w, surface->h);
        SDL_Rect to{fit.x, fit.y, fit.width, fit.height};
        SDL_BlitScaled(Presenter.picture, nullptr, surface, &to);
        SDL_UpdateWindowSurface(Presenter.window);
        Presenter.redrawAll = false;
        return;
    }
    if (Presenter.onSurface.Place(surface->w, surface->h)) Presenter.redrawAll = true;
    const Fit& fit = Presenter.onSurface.Placed();
    const bool drawAll = Presenter.redrawAll;
    Presenter.redrawAll = false;
    std::uint32_t* origin = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                             static_cast<std::ptrdiff_t>(fit.y) * surface->pitch) +
                            fit.x;
    const std::ptrdiff_t pitch = surface->pitch / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
    BandRects(Presenter.onSurface.Show(pixels, drawAll, origin, pitch), fit.x, fit.y);
    if (Presenter.bands.empty()) return;
    if (drawAll) {
        SDL_UpdateWindowSurface(Presenter.window);
    } else {
        SDL_UpdateWindowSurfaceRects(Presenter.window, Presenter.bands.data(),
                                     static_cast<int>(Presenter.bands.size()));
    }
}

}  // namespace

bool OpenPresenter(SDL_Window* window, int width, int height) {
    Presenter.window = window;
    Presenter.width = width;
    Presenter.height = height;
    Presenter.bands.reserve(static_cast<std::size_t>(height));
    Presenter.renderer = CreateRenderer(window);
    if (Presenter.renderer != nullptr) {
        Presenter.shown.Open(width, height);
        return CreateTexture();
    }
    Presenter.onSurface.Open(width, height);
    return SDL_GetWindowSurface(window) != nullptr;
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
    FitRenderer(Presenter.fitted);
}

}  // namespace sdl
