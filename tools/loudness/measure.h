// Measurements of rendered sound, 16-bit stereo interleaved: loudness and true peak as ITU-R BS.1770-4
// defines them, the correlation of left and right, and how the energy spreads over frequency.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using Pcm = std::vector<std::int16_t>;

// A biquad as b0, b1, b2, a1, a2 (a0 = 1).
using Biquad = std::array<double, 5>;
// The two stages of the K-weighting filter at a sample rate: the head's high shelf, then the high-pass.
std::array<Biquad, 2> KWeighting(double rate);

// Integrated loudness in LUFS: K-weighted, 400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU below.
double IntegratedLoudness(const Pcm& stereo, double rate);
// Short-term loudness in LUFS, K-weighted over 3 s, every 100 ms: value i covers 100 ms steps i to i + 29.
std::vector<double> ShortTermLoudness(const Pcm& stereo, double rate);
// Loudness range in LU (EBU Tech 3342): the spread between the 10th and 95th percentiles of the short-term
// loudness, gated at -70 LUFS and 20 LU below the mean of what passes.
double LoudnessRange(const std::vector<double>& shortTerm);
// The highest peak between samples as well as at them, in dB of full scale, found by 4x oversampling.
double TruePeakDb(const Pcm& stereo);
// Pearson correlation of the left and right channels over the whole sound.
double Correlation(const Pcm& stereo);
// The share of the energy of both channels below `hz`.
double ShareBelow(const Pcm& stereo, double rate, double hz);

// The power of both channels in each of `size` / 2 + 1 frequency bins, `rate` / `size` Hz apart.
struct Spectrum {
    double binHz = 0.0;
    std::vector<double> power;
};
Spectrum StereoSpectrum(const Pcm& stereo, double rate, std::size_t size = 16384);
// The energy from `low` up to `high` Hz against all of it, in dB.
double BandDb(const Spectrum& spectrum, double low, double high);
// The energy of the octave band around `centre` Hz (centre / sqrt 2 to centre * sqrt 2), in dB of all of it.
double OctaveDb(const Spectrum& spectrum, double centre);
// The power-weighted mean frequency, in Hz.
double Centroid(const Spectrum& spectrum);
// The share of a mono signal's energy at normalised frequencies (cycles a sample) above `cycles`.
double ShareAbove(const std::vector<double>& signal, double cycles);

// The middle (L + R) / 2 and the side (L - R) / 2 of a stereo sound: what one speaker plays, and what
// cancels there.
struct MiddleAndSide {
    Spectrum middle;
    Spectrum side;
};
MiddleAndSide MiddleAndSideSpectra(const Pcm& stereo, double rate, std::size_t size = 16384);
// The energy from `low` up to `high` Hz of one spectrum over that of another, in dB.
double BandRatioDb(const Spectrum& over, const Spectrum& under, double low, double high);

// The pitch of one note held near `hz`, in cents from it, every `hop` frames from frame `from` to `to` (both
// channels summed): the sound turned down by `hz` and smoothed over whole cycles of it, so its harmonics and
// its mirror fall away, leaves one slowly turning phase whose speed is the pitch.
std::vector<double> PitchCents(const Pcm& stereo, double rate, double hz, std::size_t from, std::size_t to,
                               std::size_t hop);
