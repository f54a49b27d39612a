// vornalis_soak [FRAMES [SEED]]: the long run of `make soak`.
#include <cstdio>
#include <cstdlib>

#include "soak.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    const SoakResult result = RunSoak(frames, seed);
    std::printf("%d frames, resident memory %+ld KB after the first page load\n", result.frames,
                result.residentGrowthKb);
    if (!result.failure.empty()) std::printf("FAILED: %s\n", result.failure.c_str());
    return result.failure.empty() && result.residentGrowthKb < 1024 ? 0 : 1;
}
