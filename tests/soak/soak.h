// A long run of the whole program under random input, checking after every frame that the state stays in
// its ranges and, at the end, that the memory it holds did not grow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SoakResult {
    int frames = 0;
    long memoryGrowthKb = 0;                    // from the first page load to the end
    std::string failure;                        // the first broken invariant; empty when none
    std::vector<std::uint64_t> frameChecksums;  // of every presented frame, when asked for
    std::uint64_t frameDigest = 0;              // of all frame checksums in order, when asked for
};

SoakResult RunSoak(int frames, unsigned seed, bool checksums = false);
