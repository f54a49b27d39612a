// Measurements of rendered sound, 16-bit stereo interleaved: loudness and true peak as ITU-R BS.1770-4
// defines them, the correlation of left and right, and how the energy spreads over frequency.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using Pcm = std::vector<std::int16_t>;

// A biquad as b0, b1, b2, a1, a2 (a0 = 1).
using Biquad = std::array<double, 5>;
// The two stages of the K-weighting filter at a sample rate: the head's high shelf, then the high-pass.
std::array<Biquad, 2> KWeighting(double rate);

// Integrated loudness in LUFS: K-weighted, 400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU below.
double IntegratedLoudness(const Pcm& stereo, double rate);
// The highest peak between samples as well as at them, in dB of full scale, found by 4x oversampling.
double TruePeakDb(const Pcm& stereo);
// Pearson correlation of the left and right channels over the whole sound.
double Correlation(const Pcm& stereo);
// The share of the energy of both channels below `hz`.
double ShareBelow(const Pcm& stereo, double rate, double hz);
// The share of a mono signal's energy at normalised frequencies (cycles a sample) above `cycles`.
double ShareAbove(const std::vector<double>& signal, double cycles);
