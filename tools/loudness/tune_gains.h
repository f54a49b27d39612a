// The gains the tunes play at: each one's loudness brought to the others', its true peak kept under the ceiling.
#pragma once

#include <vector>

// The loudness every tune is brought to, unless a tune's peak would pass the ceiling on the way.
constexpr double TargetLufs = -16.0;
// The highest true peak a tune may reach at its gain, and the room left under it for the rounding of the
// scaled sound to 16 bits.
constexpr double PeakCeilingDb = -1.0;
constexpr double PeakMarginDb = 0.1;

struct TuneLevel {
    double lufs = 0.0;    // integrated loudness as the program renders it
    double peakDb = 0.0;  // true peak
};

// The gain in dB of each tune: all are brought to one loudness, the target or, where a tune's peak would
// otherwise pass the ceiling, the highest that tune can reach.
std::vector<double> MatchGains(const std::vector<TuneLevel>& levels);
