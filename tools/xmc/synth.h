// Synthesis: every instrument's sample made from its parameters, within the song's limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "song.h"

struct Wave {
    std::vector<double> pcm;  // full scale is 1
    std::size_t loopStart = 0;
    std::size_t loopLength = 0;
    int loopType = 0;        // 0 none, 1 forward, 2 pingpong
    double semitones = 0.0;  // pitch of the sample against 8363 Hz at C-4
};

// What the module and the work have taken so far. Each instrument claims its sample's size and work before
// it is made, so a source that asks too much stops at the instrument's line without doing the work.
class SynthesisBudget {
public:
    explicit SynthesisBudget(const Limits& limits) : limits_(limits) {}

    // Bytes the module takes besides sample data (headers, patterns); `what`, on `line`, is named if they
    // take it past the limit.
    void AddBytes(std::size_t bytes, int line, const std::string& what);
    void Claim(const Instrument& inst, std::size_t samples, std::uint64_t partials);
    std::size_t ModuleBytes() const { return bytes_; }

private:
    const Limits& limits_;
    std::size_t bytes_ = 0;
    std::uint64_t steps_ = 0;
};

// An instrument's samples and the one each note plays.
struct InstrumentSound {
    std::vector<Wave> waves;
    std::vector<int> keymap;  // 96 entries
};

// The instrument's samples, normalised together to full scale, with their loops and pitches.
InstrumentSound Synthesise(const Instrument& inst, SynthesisBudget& budget);
