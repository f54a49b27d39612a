// A module as a listener hears it: the program's renderer plays it once through its order list, and besides
// the sound it keeps where every tick falls and every note each channel sounds, with when it is last heard.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "measure.h"
#include "platform/common/module_render.h"

struct HeardTick {
    std::size_t frame = 0;  // where the tick starts in the sound
    int order = 0;
    int row = 0;
    int bpm = 0;
};

struct HeardNote {
    int channel = 0;
    int instrument = 0;  // from 1
    int note = 0;        // semitones from C-0
    double start = 0.0;  // seconds: struck, or glided to
    double end = 0.0;    // the end of the last tick it is heard in
    int volume = 0;      // the loudest it reached, 0..64: a drum's strike
    int bpm = 0;         // the tempo it was struck at
};

struct Hearing {
    Pcm pcm;
    std::vector<HeardTick> ticks;
    std::vector<HeardNote> notes;
    int loopsTo = -1;  // the order position the pass goes on from, once it is over
    double Seconds() const { return static_cast<double>(pcm.size()) / (2.0 * RenderRate); }
};

// Which channels sound at an order position; the others play on muted.
using Heard = std::function<bool(int order, int channel)>;

// One pass through the order list at `gain`, until it loops or `maxSeconds` have played. A note is heard
// while its level (its volume and the sample's own level where it plays) stays within 24 dB of the
// loudest it reached and above -54 dB of full scale.
Hearing Listen(const std::vector<std::uint8_t>& module, double gain = 1.0, const Heard& heard = {},
               double maxSeconds = 600.0);
