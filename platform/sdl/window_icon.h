// The program's icon on its window, painted with the others by tools/paint and built in by tools/embed.
#pragma once

#include <SDL.h>

#include <cstddef>

// The 64-pixel icon: 64 x 64 pixels, 4 bytes each (red, green, blue, alpha), rows from the top.
extern const unsigned char WindowIconRgba[];
extern const std::size_t WindowIconRgbaSize;

namespace sdl {

// Gives the window its icon; a window manager that shows none loses nothing.
void SetWindowIcon(SDL_Window* window);

}  // namespace sdl
