// Loaded into a program with LD_PRELOAD by the measuring tools, it watches the pictures the program hands
// to the display through SDL. FIRST_PRESENT_FILE: the wall-clock time of the first, in nanoseconds, is
// written there (bench/startup.sh). PRESENT_COUNT_FILE: the count of them so far is kept in the first eight
// bytes of that file, mapped shared, so another process reads it while the program runs (present_cost).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool Written = false;
std::atomic<std::uint64_t>* Count = nullptr;
bool CountOpened = false;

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

void CountPresent() {
    if (!CountOpened) {
        CountOpened = true;
        const char* path = std::getenv("PRESENT_COUNT_FILE");
        const int file = path != nullptr ? open(path, O_RDWR | O_CLOEXEC) : -1;
        if (file >= 0) {
            void* mapped = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
            close(file);
            if (mapped != MAP_FAILED) Count = static_cast<std::atomic<std::uint64_t>*>(mapped);
        }
    }
    if (Count != nullptr) Count->fetch_add(1, std::memory_order_relaxed);
}

void Noted() {
    NoteFirstPresent();
    CountPresent();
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
    Noted();
    return Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    Noted();
    return Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects")(window, rects, count);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    Noted();
    Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
}
}
