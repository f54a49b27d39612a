// vornalis-listen MODULE.xm [GAIN]: plays a module through the program's own player, its sound scaled by
// GAIN (1 by default; the build's tune-gains.txt has the program's), with one line of progress (time,
// order, pattern, row) until Ctrl+C, for a musician auditioning a tune. Needs sound, not a display.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/xmp_player.h"
#include "platform/xm_player.h"

namespace {

volatile std::sig_atomic_t Interrupted = 0;

void OnInterrupt(int) { Interrupted = 1; }

std::string Clock(int milliseconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", milliseconds / 60000, milliseconds / 1000 % 60);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const double gain = argc == 3 ? std::atof(argv[2]) : 1.0;
    if (argc < 2 || argc > 3 || !(gain > 0.0 && gain < 16.0)) {
        std::fprintf(stderr, "usage: vornalis-listen MODULE.xm [GAIN]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (module.empty()) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    if (XmPlay(module.data(), static_cast<std::uint32_t>(module.size()), gain) == nullptr) {
        const char* error = SDL_GetError();
        std::fprintf(stderr, "%s: cannot be played%s%s\n", argv[1], error[0] != '\0' ? ": " : "", error);
        return 1;
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const std::string title(module.begin() + 17, module.begin() + 37);
    while (Interrupted == 0) {
        RenderPosition at;
        if (XmPosition(at)) {
            std::printf("\r%.20s  %s / %s  order %3d/%d  pattern %3d  row %2d  pass %d  (Ctrl+C stops) ", title.c_str(),
                        Clock(at.milliseconds).c_str(), Clock(at.totalMilliseconds).c_str(), at.order + 1, at.orders,
                        at.pattern, at.row, at.loops + 1);
            std::fflush(stdout);
        }
        SDL_Delay(50);
    }
    // Let the fade play out before the device goes.
    XmStop();
    SDL_Delay(2 * 1000 * FadeFrames / RenderRate + 50);
    std::printf("\n");
    SDL_Quit();
    return 0;
}
