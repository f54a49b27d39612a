/*
 * Measures interleaved 16-bit stereo sound: loudness, true peak, spectra, stereo balance and pitch
 * drift. Loudness runs from KWeighting through WeightedSteps and Blocks to a gated mean, and
 * LoudnessRange takes the list that ShortTermLoudness returns. The spectral measures rest on
 * PowerSpectrum, whose results BandDb, Centroid and BandRatioDb reduce to single figures. The
 * functions keep nothing between calls.
 */
#include "measure.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Coefficients are in the order b0, b1, b2, a1, a2, already divided by a0. The state carries the
// filter from sample to sample, so a channel needs its own pair for each stage.
double Filter(const Biquad& f, double x, double state[2]) {
    // Transposed direct form II.
    const double y = f[0] * x + state[0];
    // This must come before state[1] is overwritten, as it needs the value from the previous
    // sample.
    state[0] = f[1] * x - f[3] * y + state[1];
    state[1] = f[2] * x - f[4] * y;
    return y;
}

// In-place radix-2 transform without scaling; the length must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the input in bit-reversed order, with j counting from the top bit down: for n = 8 it
    // runs 4, 2, 6, 1, 5, 3, 7. The test i < j swaps a pair once; without it the second visit
    // would undo the first.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into longer ones, doubling until one spans the whole
    // array.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * Pi / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power of each bin 0..size/2 of a signal, Blackman-Harris windowed, averaged over frames half overlapping.
std::vector<double> PowerSpectrum(const std::vector<double>& signal, std::size_t size) {
    std::vector<double> window(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Dividing by size, not size - 1, makes the window periodic, which suits the transform. It
        // starts at 0.00006, so frame edges hardly leak into other bins.
        const double x = 2.0 * Pi * static_cast<double>(i) / static_cast<double>(size);
        window[i] = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    }
    std::vector<double> power(size / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame(size);
    // The first frame is taken even from a short signal, padded with zeros; later ones must fit
    // whole. With size 8192 and 20000 samples, frames start at 0, 4096 and 8192, and the tail is
    // left out.
    for (std::size_t start = 0; start == 0 || start + size <= signal.size(); start += size / 2) {
        for (std::size_t i = 0; i < size; ++i)
            frame[i] = start + i < signal.size() ? signal[start + i] * window[i] : 0.0;
        Fft(frame);
        // Powers add up over the frames, so they grow with the signal's length and are to be read
        // as ratios.
        for (std::size_t k = 0; k <= size / 2; ++k) power[k] += std::norm(frame[k]);
    }
    return power;
}

// The interpolation filter of the true-peak meter: a Kaiser-windowed sinc for 4x oversampling, 24 taps a
// phase. Phase 0 is the sample itself.
constexpr int TapsPerPhase = 24;

std::array<std::array<double, TapsPerPhase>, 4> OversamplingPhases() {
    // Power series of the modified Bessel function of order zero. At 8, the largest argument used,
    // the thirtieth term is far below double precision.
    auto besselI0 = [](double x) {
        double sum = 1.0;
        double term = 1.0;
        for (int k = 1; k < 30; ++k) {
            term *= (x / (2.0 * k)) * (x / (2.0 * k));
            sum += term;
        }
        return sum;
    };
    constexpr double Beta = 8.0;
    std::array<std::array<double, TapsPerPhase>, 4> phases{};
    const double half = TapsPerPhase / 2.0;
    for (int p = 0; p < 4; ++p) {
        for (int k = 0; k < TapsPerPhase; ++k) {
            // Tap k weighs the sample k - half + 1 steps back from the point p / 4 past the newest.
            const double t = (k - half + 1) + p / 4.0;
            // In phase 0, t is a whole number and is zero at tap 11, so that tap is 1 and the rest
            // vanish but for rounding. The test avoids 0 / 0.
            const double sinc = t == 0.0 ? 1.0 : std::sin(Pi * t) / (Pi * t);
            const double r = t / (half + 0.25);
            // t runs from -11 to 12.75, past the half width of 12.25. The guard gives such taps 0
            // instead of taking the root of a negative number.
            const double kaiser = std::fabs(r) >= 1.0 ? 0.0 : besselI0(Beta * std::sqrt(1.0 - r * r)) / besselI0(Beta);
            phases[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] = sinc * kaiser;
        }
    }
    return phases;
}

}  // namespace

// Computes both stages for the given rate, rather than using a table for one rate: first a shelf
// that lifts the treble by about 4 dB, then a high-pass.
std::array<Biquad, 2> KWeighting(double rate) {
    std::array<Biquad, 2> stages{};
    {
        const double f0 = 1681.974450955533;
        const double gain = 3.999843853973347;
        const double q = 0.7071752369554196;
        // The tangent makes up for the frequency warping of the bilinear transform, so the corner
        // lands at f0 whatever the rate.
        const double k = std::tan(Pi * f0 / rate);
        const double vh = std::pow(10.0, gain / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        stages[0] = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                     2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(Pi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator 1, -2, 1 sums to zero, so a constant offset in the samples adds nothing to
        // the loudness once the filter has settled.
        stages[1] = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    return stages;
}

namespace {

// Sums of the K-weighted square over each 100 ms step, both channels together, and the step's length.
std::vector<double> WeightedSteps(const Pcm& stereo, double rate, std::size_t& hop) {
    const std::array<Biquad, 2> k = KWeighting(rate);
    const std::size_t frames = stereo.size() / 2;
    hop = static_cast<std::size_t>(std::lround(rate / 10));
    // A last step shorter than 100 ms is dropped; at 44100 Hz a step is 4410 frames.
    std::vector<double> steps(frames / hop, 0.0);
    // Indexed by channel, then stage, then the two delays of Filter.
    double state[2][2][2] = {};
    for (std::size_t n = 0; n < steps.size() * hop; ++n) {
        for (int c = 0; c < 2; ++c) {
            double x = stereo[2 * n + static_cast<std::size_t>(c)] / 32768.0;
            x = Filter(k[0], x, state[c][0]);
            x = Filter(k[1], x, state[c][1]);
            // The channels' powers are added, not averaged, so the same signal in both reads 3 dB
            // above one channel alone.
            steps[n / hop] += x * x;
        }
    }
    return steps;
}

// Mean squares of blocks of `width` steps, one starting at every step.
std::vector<double> Blocks(const std::vector<double>& steps, std::size_t hop, std::size_t width) {
    std::vector<double> blocks;
    double sum = 0.0;
    for (std::size_t j = 0; j < steps.size(); ++j) {
        sum += steps[j];
        // Running sum: the step that leaves the block is taken off as a new one enters. Rounding
        // can leave a tiny negative rest after loud sound, hence the max with zero below. Fewer
        // steps than width give no blocks.
        if (j >= width) sum -= steps[j - width];
        if (j + 1 >= width) blocks.push_back(std::max(0.0, sum) / (static_cast<double>(width * hop)));
    }
    return blocks;
}

double Lufs(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

}  // namespace

// Blocks of four steps last 400 ms and overlap by three quarters. Sound with no block above the
// gate yields minus infinity, which a caller must expect.
double IntegratedLoudness(const Pcm& stereo, double rate) {
    std::size_t hop = 0;
    const std::vector<double> steps = WeightedSteps(stereo, rate, hop);
    const std::vector<double> blocks = Blocks(steps, hop, 4);
    // Averages the mean squares, not the decibels, of the blocks louder than the gate.
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int count = 0;
        for (double z : blocks) {
            if (z > 0.0 && Lufs(z) > gate) {
                sum += z;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    // The first pass sets the second gate: if the blocks above -70 average -20, blocks at -30 or
    // below are left out. The max keeps the fixed gate as the floor.
    const double relativeGate = Lufs(gatedMean(-70.0)) - 10.0;
    return Lufs(gatedMean(std::max(-70.0, relativeGate)));
}

std::vector<double> ShortTermLoudness(const Pcm& stereo, double rate) {
    std::size_t hop = 0;
    const std::vector<double> steps = WeightedSteps(stereo, rate, hop);
    std::vector<double> loudness;
    // Blocks of 30 steps last 3 s. Silence gets a finite -200 instead of being skipped, so entry i
    // still starts i steps into the sound.
    for (double z : Blocks(steps, hop, 30)) loudness.push_back(z > 0.0 ? Lufs(z) : -200.0);
    return loudness;
}

double LoudnessRange(const std::vector<double>& shortTerm) {
    std::vector<double> passed;
    double power = 0.0;
    for (double l : shortTerm) {
        if (l <= -70.0) continue;
        passed.push_back(l);
        // The mean for the gate is taken over powers, so loud passages weigh more than they would
        // in a mean of decibels.
        power += std::pow(10.0, l / 10.0);
    }
    if (passed.empty()) return 0.0;
    const double gate = 10.0 * std::log10(power / static_cast<double>(passed.size())) - 20.0;
    std::vector<double> kept;
    // The loudest entry is never below the mean, so it passes a gate 20 dB lower and kept cannot
    // be empty when percentile indexes it.
    for (double l : passed)
        if (l > gate) kept.push_back(l);
    std::sort(kept.begin(), kept.end());
    auto percentile = [&](double p) {
        // Nearest rank: with 101 entries, 0.95 picks index 95 and 0.10 picks index 10.
        return kept[static_cast<std::size_t>(std::lround(p * static_cast<double>(kept.size() - 1)))];
    };
    return percentile(0.95) - percentile(0.10);
}

double TruePeakDb(const Pcm& stereo) {
    const auto phases = OversamplingPhases();
    double reach = 0.0;  // how far an interpolated point can pass the largest sample under the taps
    for (const auto& phase : phases) {
        // The sum of a phase's absolute taps bounds its output: no interpolated point exceeds this
        // sum times the largest sample under the taps.
        double sum = 0.0;
        for (double tap : phase) sum += std::fabs(tap);
        reach = std::max(reach, sum);
    }
    const std::size_t frames = stereo.size() / 2;
    double peak = 0.0;
    for (std::size_t c = 0; c < 2; ++c) {
        std::vector<double> x(frames);
        for (std::size_t n = 0; n < frames; ++n) x[n] = stereo[2 * n + c] / 32768.0;
        // Only where the samples under the taps are loud enough can a point between them set a new peak.
        constexpr std::size_t Block = 64;
        std::vector<double> blockPeak((frames + Block - 1) / Block, 0.0);
        for (std::size_t n = 0; n < frames; ++n) blockPeak[n / Block] = std::max(blockPeak[n / Block], std::fabs(x[n]));
        // Starting from the highest sample, including those near the ends, lets the test below
        // skip most quiet blocks.
        for (double v : x) peak = std::max(peak, std::fabs(v));
        for (std::size_t b = 0; b < blockPeak.size(); ++b) {
            // The taps for sample n cover n - 12 to n + 11, less than a block away, so the
            // neighbouring blocks are enough for the bound.
            const double near = std::max(
                {blockPeak[b], b > 0 ? blockPeak[b - 1] : 0.0, b + 1 < blockPeak.size() ? blockPeak[b + 1] : 0.0});
            if (near * reach <= peak) continue;
            // Points between samples are taken only where every tap has a sample: a sound cut off at its ends
            // would ring there as no listener hears it.
            const std::size_t first = std::max(b * Block, std::size_t{TapsPerPhase / 2});
            // The inner min keeps the unsigned subtraction from wrapping when there are fewer than
            // 12 frames; the range is then empty.
            const std::size_t last =
                std::min((b + 1) * Block, frames - std::min(frames, std::size_t{TapsPerPhase / 2}));
            for (std::size_t n = first; n < last; ++n) {
                // Phase 0 would only repeat the samples, which are already counted.
                for (std::size_t p = 1; p < 4; ++p) {
                    double y = 0.0;
                    // Tap 0 falls on sample n + 11 and later taps step back, which places the
                    // point at n + p / 4.
                    const double* newest = &x[n + TapsPerPhase / 2 - 1];
                    for (std::size_t k = 0; k < static_cast<std::size_t>(TapsPerPhase); ++k)
                        y += phases[p][k] * newest[-static_cast<long>(k)];
                    peak = std::max(peak, std::fabs(y));
                }
            }
        }
    }
    // Relative to full scale, so a sample of -32768 reads 0 dB; silence gives minus infinity.
    return 20.0 * std::log10(peak);
}

// 1 for identical channels, -1 for inverted ones. The means are not subtracted, so a constant
// offset in both channels counts as likeness.
double Correlation(const Pcm& stereo) {
    double lr = 0.0;
    double ll = 0.0;
    double rr = 0.0;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const double l = stereo[i];
        const double r = stereo[i + 1];
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }
    return lr / std::sqrt(ll * rr);
}

double ShareBelow(const Pcm& stereo, double rate, double hz) {
    const Spectrum spectrum = StereoSpectrum(stereo, rate, 8192);
    // BandDb gives the band relative to the whole in decibels; this turns it back into a fraction,
    // so -3.01 dB becomes 0.5.
    return std::pow(10.0, BandDb(spectrum, 0.0, hz) / 10.0);
}

// size must be a power of two, as Fft requires. Adding the channels' powers, rather than their
// samples, keeps sound in opposite phase from cancelling.
Spectrum StereoSpectrum(const Pcm& stereo, double rate, std::size_t size) {
    Spectrum spectrum;
    spectrum.binHz = rate / static_cast<double>(size);
    spectrum.power.assign(size / 2 + 1, 0.0);
    for (std::size_t c = 0; c < 2; ++c) {
        std::vector<double> x(stereo.size() / 2);
        for (std::size_t n = 0; n < x.size(); ++n) x[n] = stereo[2 * n + c];
        const std::vector<double> power = PowerSpectrum(x, size);
        for (std::size_t k = 0; k < power.size(); ++k) spectrum.power[k] += power[k];
    }
    return spectrum;
}

double BandDb(const Spectrum& spectrum, double low, double high) {
    double band = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
        const double hz = static_cast<double>(k) * spectrum.binHz;
        total += spectrum.power[k];
        // The upper bound is excluded, so two adjoining bands do not both count the bin on their
        // border.
        if (hz >= low && hz < high) band += spectrum.power[k];
    }
    // The floors keep the result finite: an empty band reads very low, and a wholly silent
    // spectrum reads 0 dB.
    return 10.0 * std::log10(std::max(band, 1e-300) / std::max(total, 1e-300));
}

double OctaveDb(const Spectrum& spectrum, double centre) {
    // Half an octave either side: a centre of 1000 Hz covers about 707 to 1414 Hz.
    return BandDb(spectrum, centre / std::sqrt(2.0), centre * std::sqrt(2.0));
}

double Centroid(const Spectrum& spectrum) {
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
        // Frequency weighted by power: power 3 at 100 Hz and 1 at 500 Hz give 200 Hz.
        weighted += static_cast<double>(k) * spectrum.binHz * spectrum.power[k];
        total += spectrum.power[k];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

double ShareAbove(const std::vector<double>& signal, double cycles) {
    // cycles is in cycles per sample, so the bins reach 0.5. The transform grows to fit the
    // signal, 1000 samples taking 1024, up to 16384; longer signals are split into frames.
    std::size_t size = 64;
    while (size < signal.size() && size < 16384) size *= 2;
    const std::vector<double> power = PowerSpectrum(signal, size);
    double above = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        total += power[k];
        if (static_cast<double>(k) / static_cast<double>(size) > cycles) above += power[k];
    }
    return total > 0.0 ? above / total : 0.0;
}

MiddleAndSide MiddleAndSideSpectra(const Pcm& stereo, double rate, std::size_t size) {
    std::vector<double> middle(stereo.size() / 2);
    std::vector<double> side(stereo.size() / 2);
    for (std::size_t n = 0; n < middle.size(); ++n) {
        // Halving keeps the middle of two equal channels at their own level, with a side of zero.
        middle[n] = 0.5 * (stereo[2 * n] + stereo[2 * n + 1]);
        side[n] = 0.5 * (stereo[2 * n] - stereo[2 * n + 1]);
    }
    MiddleAndSide spectra;
    spectra.middle = {rate / static_cast<double>(size), PowerSpectrum(middle, size)};
    spectra.side = {rate / static_cast<double>(size), PowerSpectrum(side, size)};
    return spectra;
}

double BandRatioDb(const Spectrum& over, const Spectrum& under, double low, double high) {
    double top = 0.0;
    double bottom = 0.0;
    for (std::size_t k = 0; k < over.power.size() && k < under.power.size(); ++k) {
        // Frequencies come from over alone, so both spectra must share one bin width.
        const double hz = static_cast<double>(k) * over.binHz;
        if (hz < low || hz >= high) continue;
        top += over.power[k];
        bottom += under.power[k];
    }
    return 10.0 * std::log10(std::max(top, 1e-300) / std::max(bottom, 1e-300));
}

// Turns the note down by hz, so that a steady tone at that pitch stands still and a deviation
// shows as slow rotation. The result holds one value per hop, in cents from hz, and is empty if
// the range is too short.
std::vector<double> PitchCents(const Pcm& stereo, double rate, double hz, std::size_t from, std::size_t to,
                               std::size_t hop) {
    to = std::min(to, stereo.size() / 2);
    if (from >= to || hop == 0) return {};
    // Three running means two cycles long: zeros at every multiple of half the pitch, where the harmonics and
    // the mirror land once the note is turned down to nothing.
    const std::size_t width = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(2.0 * rate / hz)));
    std::vector<std::complex<double>> turned(to - from);
    for (std::size_t n = from; n < to; ++n) {
        const double x = static_cast<double>(stereo[2 * n]) + stereo[2 * n + 1];
        turned[n - from] = x * std::polar(1.0, -2.0 * Pi * hz * static_cast<double>(n) / rate);
    }
    for (int pass = 0; pass < 3; ++pass) {
        // A pass shortens the signal by width - 1: at 44100 Hz and a pitch of 441 Hz the width is
        // 200, and three passes take off 597 samples.
        if (turned.size() < width) return {};
        std::vector<std::complex<double>> mean(turned.size() - width + 1);
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < width; ++i) sum += turned[i];
        for (std::size_t i = 0; i < mean.size(); ++i) {
            mean[i] = sum / static_cast<double>(width);
            if (i + width < turned.size()) sum += turned[i + width] - turned[i];
        }
        turned = std::move(mean);
    }
    std::vector<double> cents;
    for (std::size_t i = 0; i + hop < turned.size(); i += hop) {
        // The quotient's angle is the phase gained over one hop, known only within half a turn.
        // Deviations must therefore stay under rate / (2 * hop): 50 Hz for a hop of 441 at 44100
        // Hz.
        const double turn = std::arg(turned[i + hop] / turned[i]);
        const double shift = turn * rate / (2.0 * Pi * static_cast<double>(hop));
        // For hz = 440, a shift of 4.4 Hz is a ratio of 1.01, about 17 cents.
        cents.push_back(1200.0 * std::log2((hz + shift) / hz));
    }
    return cents;
}
