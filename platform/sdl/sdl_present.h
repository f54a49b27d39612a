// Showing the 800 x 600 picture in the full-screen window: through a GPU renderer, or on the window surface
// where GL would rasterise on the processor. Either way only the rows that changed since the last picture
// shown are worked out and sent.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// Chooses the path for window and the picture's size; false when the window can show nothing.
bool OpenPresenter(SDL_Window* window, int width, int height);
void ShowPicture(const std::uint32_t* pixels);
// The next picture is shown whole: the window was covered, resized or given back.
void RedrawAll();
// The renderer lost its device, and the texture with it.
void RenderDeviceReset();

}  // namespace sdl
