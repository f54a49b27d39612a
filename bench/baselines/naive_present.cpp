// naive_present opengl|software: the plainest SDL program a frame-buffer magazine could be, for the
// processor-cost measurements to compare with: every frame it copies an 800 x 600 buffer into a streaming
// texture and presents it letterboxed full screen, through SDL's OpenGL renderer with the display's
// retrace, or its software renderer paced to 60 frames a second. Its window is named as the program's, so
// bench/cpu_cost.sh drives it the same way; it ends on Escape or a signal to end.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "opengl") != 0 && std::strcmp(argv[1], "software") != 0)) return 2;
    const bool software = std::strcmp(argv[1], "software") == 0;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, argv[1]);
    // Software all the way: else SDL shows the window surface through GL.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_DisplayMode mode;
    SDL_GetDesktopDisplayMode(0, &mode);
    SDL_Window* window = SDL_CreateWindow("VORNALIS", 0, 0, mode.w, mode.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, software ? 0 : SDL_RENDERER_PRESENTVSYNC);
    if (window == nullptr || renderer == nullptr) return 1;
    SDL_RenderSetLogicalSize(renderer, 800, 600);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    std::vector<std::uint32_t> pixels(800 * 600);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) >> 8;
    Uint64 due = SDL_GetPerformanceCounter();
    const Uint64 period = SDL_GetPerformanceFrequency() / 60;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) return 0;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 800 * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (software) {
            due += period;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (due > now)
                SDL_Delay(static_cast<Uint32>((due - now) * 1000 / SDL_GetPerformanceFrequency()));
            else
                due = now;
        }
    }
}
