#include "platform/sdl/window_icon.h"

namespace sdl {

void SetWindowIcon(SDL_Window* window) {
    constexpr int Size = 64;
    if (WindowIconRgbaSize != std::size_t{Size} * Size * 4) return;
    // SDL only reads the pixels: it copies them for the window system before the surface is freed.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(WindowIconRgba), Size, Size, 32,
                                                           Size * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace sdl
