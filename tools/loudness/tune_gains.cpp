/*
 * Lowers one common loudness until the tune with the least headroom fits, then gives each tune its
 * distance from it.
 */
#include "tune_gains.h"

#include <algorithm>

std::vector<double> MatchGains(const std::vector<TuneLevel>& levels) {
    double common = TargetLufs;
    for (const TuneLevel& level : levels)
        common = std::min(common, level.lufs + PeakCeilingDb - PeakMarginDb - level.peakDb);
    std::vector<double> gains;
    for (const TuneLevel& level : levels) gains.push_back(common - level.lufs);
    return gains;
}
