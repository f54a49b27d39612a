// vornalis_soak [FRAMES [SEED [--digest]]]: the long run of `make soak`; with --digest it also prints one
// checksum of every frame presented, which two builds that draw the same frames share.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "soak.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    const bool digest = argc > 3 && std::strcmp(argv[3], "--digest") == 0;
    const SoakResult result = RunSoak(frames, seed, digest);
    std::printf("%d frames, memory %+ld KB after the first page load\n", result.frames, result.memoryGrowthKb);
    if (digest) std::printf("frame digest %016llx\n", static_cast<unsigned long long>(result.frameDigest));
    if (!result.failure.empty()) std::printf("FAILED: %s\n", result.failure.c_str());
    return result.failure.empty() && result.memoryGrowthKb < 1024 ? 0 : 1;
}
