// tune_render MODULE FRAMES GAIN: the first frames of a tune as the program's own tune player mixes them at
// the gain the build measured for it, 16-bit stereo at its rate, to standard output; what the web edition's
// sound is held against.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/common/module_render.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tune_render MODULE FRAMES GAIN\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int frames = std::atoi(argv[2]);
    TunePlayer tunes;
    if (frames <= 0 || !tunes.Prepare(module.data(), module.size(), std::atof(argv[3]))) {
        std::fprintf(stderr, "%s: cannot be played\n", argv[1]);
        return 1;
    }
    tunes.Start();
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * 2);
    tunes.Mix(pcm.data(), frames);
    return std::fwrite(pcm.data(), sizeof pcm[0], pcm.size(), stdout) == pcm.size() ? 0 : 1;
}
