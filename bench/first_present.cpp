// Loaded into the program with LD_PRELOAD by bench/startup.sh: writes the wall-clock time, in nanoseconds,
// at which the program first hands a picture to the display, into the file FIRST_PRESENT_FILE names.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool Written = false;

void NoteFirstPresent() {
    if (Written) return;
    Written = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (const char* path = std::getenv("FIRST_PRESENT_FILE")) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(file);
        }
    }
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// SDL's own declarations are not needed to stand in for three of its functions.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

extern "C" {

int SDL_UpdateWindowSurface(SDL_Window* window) {
    NoteFirstPresent();
    return Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    NoteFirstPresent();
    return Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects")(window, rects, count);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    NoteFirstPresent();
    Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
}
}
