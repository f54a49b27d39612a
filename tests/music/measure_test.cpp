// The measurements the module checks rely on, against signals whose loudness, peak and spectrum are known.
#include "measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tune_gains.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = 44100.0;

// Seconds of a sine at `hz` with peak `amplitude` (full scale 1) on both channels, or left only.
Pcm Sine(double hz, double amplitude, double seconds, double phase = 0.0, bool stereo = true) {
    Pcm pcm;
    for (long n = 0; n < std::lround(seconds * Rate); ++n) {
        // Scaling by 32767 lets amplitude 1 fit; 32768 would overflow the positive end of the
        // type.
        const auto s = static_cast<std::int16_t>(
            std::lround(32767.0 * amplitude * std::sin(2 * Pi * hz * static_cast<double>(n) / Rate + phase)));
        pcm.push_back(s);
        pcm.push_back(stereo ? s : std::int16_t{0});
    }
    return pcm;
}

Pcm Join(Pcm a, const Pcm& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The filter is computed from corner frequencies, not looked up, so comparing with the published
// 48 kHz coefficients checks the formulas used for every other rate.
TEST(Measure, KWeightingAt48kHzIsTheStandardsFilter) {
    const std::array<Biquad, 2> k = KWeighting(48000.0);
    const Biquad shelf = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    const Biquad highPass = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(k[0][i], shelf[i], 1e-8) << i;
        EXPECT_NEAR(k[1][i], highPass[i], 1e-8) << i;
    }
}

TEST(Measure, LoudnessOfTonesAndTheGates) {
    struct Case {
        const char* name;
        Pcm sound;
        double lufs;
    };
    // Expected values follow from mean power: one channel of two is half, -3.01 dB; 48.5 of 50
    // blocks is -0.13 dB; equal parts at power 1 and 0.25 average 0.625, -2.04 dB.
    const Case cases[] = {
        {"997 Hz at -20 dBFS in both channels", Sine(997, 0.1, 5), -20.0},
        {"in one channel, 3 dB less", Sine(997, 0.1, 5, 0, false), -23.01},
        // The three blocks across the change are partly tone: 48.5 blocks' worth of it in 50 blocks.
        {"silence is gated out", Join(Sine(997, 0.1, 5), Pcm(static_cast<std::size_t>(10 * Rate) * 2, 0)), -20.13},
        {"a part 20 LU quieter is gated out", Join(Sine(997, 0.1, 5), Sine(997, 0.01, 5)), -20.13},
        {"a part 6 LU quieter is not", Join(Sine(997, 0.1, 5), Sine(997, 0.05, 5)), -22.04},
    };
    for (const Case& c : cases) EXPECT_NEAR(IntegratedLoudness(c.sound, Rate), c.lufs, 0.02) << c.name;
}

TEST(Measure, TruePeakFindsThePeakBetweenSamples) {
    // At a quarter of the rate and 45 degrees the samples all sit 3 dB under the sine's peak.
    const Pcm between = Sine(Rate / 4, 0.5, 1, Pi / 4);
    EXPECT_NEAR(TruePeakDb(between), -6.02, 0.02);
    // The plain sample peak is checked too, to show that the signal really hides its peak: 0.5
    // times the sine of 45 degrees is 0.354, or -9.03 dB.
    int sampled = 0;
    for (std::int16_t s : between) sampled = std::max(sampled, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(20 * std::log10(sampled / 32768.0), -9.03, 0.1);
    EXPECT_NEAR(TruePeakDb(Sine(1000, 0.25, 1)), -12.04, 0.05);
}

TEST(Measure, CorrelationOfLeftAndRight) {
    Pcm same = Sine(440, 0.5, 1);
    Pcm opposite = same;
    Pcm apart = same;
    // i steps by two per frame, so the right-hand tone sounds at 2469 Hz. It and the 440 Hz tone
    // both complete whole cycles in the second, so their products sum to nearly nothing.
    for (std::size_t i = 0; i < same.size(); i += 2) {
        opposite[i + 1] = static_cast<std::int16_t>(-same[i]);
        apart[i + 1] =
            static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * Pi * 1234.5 * static_cast<double>(i) / Rate)));
    }
    EXPECT_NEAR(Correlation(same), 1.0, 1e-9);
    EXPECT_NEAR(Correlation(opposite), -1.0, 1e-9);
    EXPECT_NEAR(Correlation(apart), 0.0, 0.01);
}

TEST(Measure, ShareOfEnergyBelowAFrequency) {
    Pcm mix = Sine(100, 0.3, 4);
    const Pcm high = Sine(1000, 0.3, 4);
    // Two tones of 0.3 peak at no more than 0.6 together, so the sum fits in 16 bits. Equal
    // amplitudes put half the energy on each side of 250 Hz.
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = static_cast<std::int16_t>(mix[i] + high[i]);
    EXPECT_NEAR(ShareBelow(mix, Rate, 250), 0.5, 0.01);
    EXPECT_NEAR(ShareBelow(high, Rate, 250), 0.0, 0.001);

    std::vector<double> pair;
    // Amplitudes 1 and 0.1 have powers in the ratio 1 to 0.01, hence 0.01 / 1.01. Above 0.4 only
    // leakage of the window is left.
    for (int n = 0; n < 20000; ++n) pair.push_back(std::sin(2 * Pi * 0.05 * n) + 0.1 * std::sin(2 * Pi * 0.3 * n));
    EXPECT_NEAR(ShareAbove(pair, 0.2), 0.01 / 1.01, 0.001);
    EXPECT_LT(ShareAbove(pair, 0.4), 1e-9);
}

TEST(Measure, ShortTermLoudnessAndItsRange) {
    // 20 s at -20 LUFS, then 20 s at -30.
    const Pcm steps = Join(Sine(997, 0.1, 20), Sine(997, 0.1 / std::sqrt(10.0), 20));
    const std::vector<double> shortTerm = ShortTermLoudness(steps, Rate);
    ASSERT_EQ(shortTerm.size(), 400u - 29u);
    EXPECT_NEAR(shortTerm[0], -20.0, 0.02);
    EXPECT_NEAR(shortTerm.back(), -30.0, 0.02);
    EXPECT_NEAR(shortTerm[185], -20.0 + 10 * std::log10(0.55), 0.05) << "a window half over each";
    // Half the values at each level: the 10th percentile on the low one, the 95th on the high one.
    EXPECT_NEAR(LoudnessRange(shortTerm), 10.0, 0.05);
    EXPECT_NEAR(LoudnessRange(ShortTermLoudness(Sine(997, 0.1, 10), Rate)), 0.0, 0.01);
    // A part 30 LU down falls under the relative gate.
    const Pcm gated = Join(Sine(997, 0.1, 20), Sine(997, 0.1 / std::sqrt(1000.0), 20));
    EXPECT_LT(LoudnessRange(ShortTermLoudness(gated, Rate)), 8.0);
}

TEST(Measure, OctaveBandsAndCentroid) {
    Pcm mix = Sine(31.5, 0.3, 4);
    const Pcm high = Sine(16000, 0.3, 4);
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = static_cast<std::int16_t>(mix[i] + high[i]);
    const Spectrum spectrum = StereoSpectrum(mix, Rate);
    EXPECT_NEAR(OctaveDb(spectrum, 31.5), -3.01, 0.05);
    EXPECT_NEAR(OctaveDb(spectrum, 16000), -3.01, 0.05);
    EXPECT_LT(OctaveDb(spectrum, 1000), -90.0);
    EXPECT_LT(BandDb(spectrum, 19500, 22050), -60.0);
    EXPECT_NEAR(Centroid(spectrum), (31.5 + 16000) / 2, 20.0);
}

TEST(Measure, MiddleAndSideOfABand) {
    // The same on both channels has no side; one channel alone as much side as middle; left against its
    // opposite on the right no middle.
    const Pcm same = Sine(220, 0.5, 2.0);
    const Pcm left = Sine(220, 0.5, 2.0, 0.0, false);
    Pcm opposed = same;
    for (std::size_t i = 1; i < opposed.size(); i += 2) opposed[i] = static_cast<std::int16_t>(-opposed[i]);
    const auto ratio = [](const Pcm& pcm) {
        const MiddleAndSide spectra = MiddleAndSideSpectra(pcm, Rate);
        return BandRatioDb(spectra.side, spectra.middle, 178.0, 280.0);
    };
    EXPECT_LT(ratio(same), -60.0);
    EXPECT_NEAR(ratio(left), 0.0, 0.05);
    EXPECT_GT(ratio(opposed), 60.0);
}

TEST(Measure, PitchFollowsAVibratoOnANoteWithHarmonics) {
    // A bright note (five harmonics) at 659.3 Hz, swinging 15 cents either way five and a half times a second.
    constexpr double Hz = 659.26;
    constexpr double Depth = 15.0;
    constexpr double Speed = 5.5;
    Pcm pcm;
    double phase = 0.0;
    for (long n = 0; n < std::lround(2.0 * Rate); ++n) {
        const double t = static_cast<double>(n) / Rate;
        phase += 2 * Pi * Hz * std::pow(2.0, Depth * std::sin(2 * Pi * Speed * t) / 1200.0) / Rate;
        double x = 0.0;
        for (int h = 1; h <= 5; ++h) x += std::sin(h * phase) / h;
        const auto s = static_cast<std::int16_t>(std::lround(12000.0 * x));
        pcm.push_back(s);
        pcm.push_back(s);
    }
    constexpr std::size_t Hop = 110;
    const std::vector<double> cents = PitchCents(pcm, Rate, Hz, 0, pcm.size() / 2, Hop);
    ASSERT_GT(cents.size(), 700u);
    // The smoothing delays the trace by three half-widths of its means: 1.5 cycles of two periods each.
    const double delay = 3.0 * static_cast<double>(std::lround(2.0 * Rate / Hz)) / 2.0 / Rate;
    double worst = 0.0;
    for (std::size_t i = 0; i < cents.size(); ++i) {
        const double t = (static_cast<double>(i) + 0.5) * Hop / Rate + delay;
        worst = std::max(worst, std::fabs(cents[i] - Depth * std::sin(2 * Pi * Speed * t)));
    }
    EXPECT_LT(worst, 1.0) << "cents off the vibrato";
}

TEST(TuneGains, AllPlayAtOneLoudnessTheTargetUnlessAPeakWouldPassTheCeiling) {
    // Two quiet tunes with room to spare are raised to the target, a loud one lowered.
    std::vector<double> gains = MatchGains({{-20.0, -8.0}, {-18.0, -6.0}, {-12.0, -2.0}});
    EXPECT_NEAR(gains[0], 4.0, 1e-9);
    EXPECT_NEAR(gains[1], 2.0, 1e-9);
    EXPECT_NEAR(gains[2], -4.0, 1e-9);
    // One whose peak leaves only 1 dB of headroom at -20 LUFS holds all of them at -19, less the margin.
    gains = MatchGains({{-20.0, -2.0}, {-16.0, -5.0}});
    EXPECT_NEAR(gains[0], 1.0 - PeakMarginDb, 1e-9);
    EXPECT_NEAR(gains[1], -3.0 - PeakMarginDb, 1e-9);
}

}  // namespace
