/*
 * Computes the samples of an instrument from its parameters. Synthesise picks the generator for
 * the type, then finishes the waves in a fixed order: softening, fade or loop seam, one shared
 * normalisation, tuning. Pitched generators first settle a grid of whole samples a cycle. Each
 * generator claims its bytes and steps from the shared SynthesisBudget before it allocates its
 * sample, so a song that asks for too much fails early. A wave returned with loopLength 0 is one
 * made to play once, which the finishing steps rely on.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "instrument_params.h"
#include "text.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double MiddleC = 261.6255653005986;
// The playback rate that SemitonesForCycle and SemitonesForRate count from: a sample made at this
// rate needs no shift.
constexpr double XmBaseRate = 8363.0;
// No harmonic of a note is made above this, so the highest notes do not alias at the program's 44.1 kHz.
constexpr double HighestPartial = 20000.0;

std::string Megabytes(double bytes) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << bytes / (1 << 20) << " MB";
    return text.str();
}

// A xorshift generator: the same seed gives the same run of values, so an instrument's noise
// repeats from build to build.
class Noise {
public:
    // A state of zero would stay zero under shifts and xors, giving a constant instead of noise,
    // so that seed is replaced.
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 2^32 - 1, so the result lies strictly between -1 and 1.
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Topology-preserving form: stays stable even with cutoffs near Nyquist (hats).
class StateVariableFilter {
public:
    StateVariableFilter(double cutoff, double q, double rate) : rate_(rate), k_(1.0 / q) { SetCutoff(cutoff); }

    void SetCutoff(double cutoff) {
        // The tangent grows without bound towards half the rate, so the cutoff is capped: at 44100
        // Hz nothing above 19845 Hz is used. The integrator states are left alone, so the cutoff
        // can move between samples without a restart.
        const double g = std::tan(Pi * std::min(cutoff, 0.45 * rate_) / rate_);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    // Takes one sample and renews all three outputs together, so Low, Band and High describe the
    // latest input. ic1_ and ic2_ carry the filter's memory to the next call, which makes one
    // filter good for one signal, fed in order.
    void Process(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low_ = v2;
        band_ = v1;
        high_ = x - k_ * v1 - v2;
    }

    double Low() const { return low_; }
    double Band() const { return band_; }
    double High() const { return high_; }

private:
    double rate_;
    double k_;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
    double low_ = 0.0;
    double band_ = 0.0;
    double high_ = 0.0;
};

// Adds amplitude * sin(2 pi (cycles * t / length + phase)) for t in 0..length-1 by rotating a phasor: one
// multiplication a sample instead of a sine, exact enough that a loop of whole cycles stays seamless.
void AddPartial(std::vector<double>& out, double amplitude, double cycles, double phase) {
    // The cycles are counted over the whole buffer, not over one period of the note: in a buffer
    // of 4 periods the fundamental is 4 cycles and the second harmonic 8.
    const double step = 2.0 * Pi * cycles / static_cast<double>(out.size());
    const double stepCos = std::cos(step);
    const double stepSin = std::sin(step);
    double re = std::cos(2.0 * Pi * phase);
    double im = std::sin(2.0 * Pi * phase);
    for (std::size_t t = 0; t < out.size(); ++t) {
        out[t] += amplitude * im;
        const double nextRe = re * stepCos - im * stepSin;
        im = re * stepSin + im * stepCos;
        re = nextRe;
        // Renormalising now and then keeps rounding from growing the phasor over a long loop.
        if ((t & 4095) == 4095) {
            const double scale = 1.0 / std::sqrt(re * re + im * im);
            re *= scale;
            im *= scale;
        }
    }
}

// Note 57 is 440 Hz and 12 notes make an octave, so note 48 is 440 * 2^(-9/12), about 261.63 Hz.
double NoteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 57) / 12.0); }
// The shift that brings a cycle of so many samples to pitch: 32 samples give about 0.02 semitones,
// and 64, an octave lower at the same rate, about 12.02.
double SemitonesForCycle(double cycle) { return 12.0 * std::log2(MiddleC * cycle / XmBaseRate); }
// For sounds without a pitch, the shift that plays them at the rate they were made at: 16726 Hz is
// twice the base rate, so 12.
double SemitonesForRate(double rate) { return 12.0 * std::log2(rate / XmBaseRate); }
// Never less than 1, so a tiny length still gives a sample and a count can be divided by.
std::size_t CountOf(double value) { return static_cast<std::size_t>(std::max(1.0, std::round(value))); }

// Pitched samples hold a whole number of samples a cycle so loops are seamless; `base` and `rate` say which
// note the sample is made at and how finely.
struct Grid {
    int period;
    double rate;
};

// A zone of an instrument made in octaves: the note its sample is made at and the highest it is to play.
struct Zone {
    int base;
    int top;  // -1: only the sample rate limits the harmonics
};

// The zone of an instrument made as one sample. A written top is raised by reach, so top 60 with
// reach 12 limits the harmonics as for note 72.
Zone WholeRange(const Instrument& inst) {
    const int reach = static_cast<int>(inst.Number("reach"));
    return Zone{static_cast<int>(inst.Number("base")),
                inst.Has("top") ? static_cast<int>(inst.Number("top")) + reach : -1};
}

Grid PitchedGrid(const Instrument& inst, int base) {
    // The period is rounded and the rate then follows from it, so the pitch stays exact: 44100 Hz
    // at note 57 is 100.23 samples a cycle, made as 100 samples at 44000 Hz. Later steps must
    // therefore use the grid's rate, not the one written.
    const double period = std::round(inst.Number("rate") / NoteFrequency(base));
    if (period < 8.0 || period > 8192.0) {
        Fail(inst.line,
             "rate/base give " + std::to_string(static_cast<long>(period)) + " samples a cycle (needs 8..8192)");
    }
    return Grid{static_cast<int>(period), NoteFrequency(base) * period};
}

Grid PitchedGrid(const Instrument& inst) { return PitchedGrid(inst, static_cast<int>(inst.Number("base"))); }

// The harmonics a cycle of `period` samples holds, and those that stay under 20 kHz up to the zone's top.
int HarmonicLimit(const Grid& grid, const Zone& zone) {
    // Stays below half the sample rate: 100 samples a cycle hold 49 harmonics. A top of note 57
    // lowers that to 20000 / 440, so 45. The inner max keeps the fundamental however high the top
    // is.
    int limit = (grid.period - 1) / 2;
    if (zone.top >= 0) limit = std::min(limit, std::max(1, static_cast<int>(HighestPartial / NoteFrequency(zone.top))));
    return limit;
}

double HarmonicAmplitude(const std::string& shape, int h) {
    const bool odd = h % 2 == 1;
    if (shape == "saw") return 1.0 / h;
    if (shape == "square") return odd ? 1.0 / h : 0.0;
    // Odd harmonics with alternating signs: 1, -1/9, 1/25. Without the change of sign the sum
    // would have the same harmonics but not the triangle's shape.
    if (shape == "triangle") return odd ? (((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0) / (h * h) : 0.0;
    return h == 1 ? 1.0 : 0.0;
}

// The waveform by its formula, for a phase from 0 up to 1. Its corners are not band-limited, which
// is what harm=0 asks for; the triangle runs from 1 at phase 0 to -1 at 0.5 and back.
double NaiveShape(const std::string& shape, double phase) {
    if (shape == "saw") return 1.0 - 2.0 * phase;
    if (shape == "square") return phase < 0.5 ? 1.0 : -1.0;
    if (shape == "triangle") return 4.0 * std::fabs(phase - 0.5) - 1.0;
    return std::sin(2.0 * Pi * phase);
}

// Builds one looped cycle in one of three ways: the plain formula for harm=0, a sum worked out
// sample by sample when the pulse width moves, and otherwise one AddPartial pass for each sounding
// harmonic. A written harm can lower the number of harmonics but not lift it over the zone's
// limit.
Wave SynthOscillator(const Instrument& inst, const Zone& zone, SynthesisBudget& budget) {
    const Grid grid = PitchedGrid(inst, zone.base);
    const int maxHarmonic = HarmonicLimit(grid, zone);
    // harm=0 asks for the raw, aliasing waveform of old sound chips.
    const int harmonics = inst.Has("harm") ? std::min(static_cast<int>(inst.Number("harm")), maxHarmonic) : maxHarmonic;
    const double tilt = inst.Number("tilt");
    const bool pulse = inst.type == "pulse";
    const double duty = pulse ? inst.Number("duty") : 0.5;
    const double pwm = pulse ? inst.Number("pwm") : 0.0;
    std::size_t cycles = 1;
    // The loop must hold one full sweep of the width, so it spans as many cycles as fit in it: 440
    // Hz with a pwmrate of 2 takes 220. Rounding to whole cycles keeps both the wave and the sweep
    // seamless.
    if (pwm > 0.0) cycles = CountOf(grid.rate / grid.period / inst.Number("pwmrate"));
    const std::size_t period = static_cast<std::size_t>(grid.period);
    const std::size_t length = period * cycles;
    // A moving width costs double, for the sine and the cosine of each harmonic. The max charges
    // the raw waveform as one partial instead of none.
    budget.Claim(inst, length, static_cast<std::uint64_t>(std::max(1, harmonics)) * (pwm > 0.0 ? 2 : 1));
    Wave wave;
    wave.pcm.assign(length, 0.0);
    if (harmonics == 0) {
        for (std::size_t t = 0; t < length; ++t) {
            const double phase = static_cast<double>(t % period) / grid.period;
            const double d = duty + pwm * std::sin(2.0 * Pi * static_cast<double>(t) / static_cast<double>(length));
            // Subtracting 2d - 1 removes the pulse's own mean, which would otherwise swing with
            // the width: at d = 0.25 the mean is 0.25 - 0.75 = -0.5, and so is 2d - 1.
            wave.pcm[t] = pulse ? (phase < d ? 1.0 : -1.0) - (2.0 * d - 1.0) : NaiveShape(inst.type, phase);
        }
    } else if (pwm > 0.0) {
        for (std::size_t t = 0; t < length; ++t) {
            const double phase = static_cast<double>(t % period) / grid.period;
            const double d = duty + pwm * std::sin(2.0 * Pi * static_cast<double>(t) / static_cast<double>(length));
            double value = 0.0;
            // The width changes from sample to sample, and with it each harmonic's level and
            // phase, so AddPartial, which holds both fixed, cannot be used here.
            for (int h = 1; h <= harmonics; ++h) {
                value += std::pow(h, -tilt) * 2.0 / (Pi * h) * std::sin(Pi * h * d) *
                         std::cos(2.0 * Pi * h * phase - Pi * h * d);
            }
            wave.pcm[t] = value;
        }
    } else {
        for (int h = 1; h <= harmonics; ++h) {
            // A tilt of 0 leaves the shape's own levels; a tilt of 1 halves the second harmonic
            // and takes the third to a third.
            const double weight = std::pow(h, -tilt);
            if (pulse) {
                // 2/(pi h) sin(pi h d) cos(2 pi h x - pi h d), written as a sine with a phase.
                AddPartial(wave.pcm, weight * 2.0 / (Pi * h) * std::sin(Pi * h * duty), h, 0.25 - 0.5 * h * duty);
            } else if (HarmonicAmplitude(inst.type, h) != 0.0) {
                AddPartial(wave.pcm, weight * HarmonicAmplitude(inst.type, h), h, 0.0);
            }
        }
    }
    wave.loopLength = length;
    wave.loopType = 1;
    // Tuned by the period, not the length, so a loop of many cycles plays at the same pitch as one
    // of a single cycle.
    wave.semitones = SemitonesForCycle(grid.period);
    return wave;
}

// Adds one sine for each drawbar, the first at the fundamental and the next at the harmonics above
// it, in list order. Bars past the harmonic limit are dropped.
Wave SynthOrgan(const Instrument& inst, const Zone& zone, SynthesisBudget& budget) {
    const Grid grid = PitchedGrid(inst, zone.base);
    const std::vector<double> bars = inst.List("bars");
    const double sub = inst.Number("sub");
    // A sub-octave needs two cycles before the waveform repeats.
    const std::size_t cycles = sub > 0.0 ? 2 : 1;
    const std::size_t length = static_cast<std::size_t>(grid.period) * cycles;
    const std::size_t drawn = std::min(bars.size(), static_cast<std::size_t>(HarmonicLimit(grid, zone)));
    budget.Claim(inst, length, drawn + 1);
    Wave wave;
    wave.pcm.assign(length, 0.0);
    if (sub > 0.0) AddPartial(wave.pcm, sub, 1.0, 0.0);
    // With a sub the buffer holds two periods, so bar 1 makes 2 cycles and bar 2 makes 4, while
    // the sub's single cycle sounds an octave below bar 1.
    for (std::size_t i = 0; i < drawn; ++i) AddPartial(wave.pcm, bars[i], static_cast<double>((i + 1) * cycles), 0.0);
    wave.loopLength = length;
    wave.loopType = 1;
    wave.semitones = SemitonesForCycle(grid.period);
    return wave;
}

// One sine bends the phase of another. The depth falls from index to index2 over an attack that
// plays once, and a short tail at index2 then loops for as long as the note is held.
Wave SynthFm(const Instrument& inst, SynthesisBudget& budget) {
    const Grid grid = PitchedGrid(inst);
    const double ratio = inst.Number("ratio");
    const double index = inst.Number("index");
    const double tailIndex = inst.Number("index2");
    const double decay = inst.Number("decay");
    const std::size_t period = static_cast<std::size_t>(grid.period);
    // Rounded up to whole cycles, so the tail starts at the carrier's phase zero: half a second at
    // 440 Hz is 220 cycles.
    const std::size_t attackCycles = CountOf(std::ceil(inst.Number("len") * grid.rate / grid.period));
    // Over four cycles a ratio in quarters comes out whole, so the modulator closes along with the
    // carrier: 1.25 makes 5 turns in the loop.
    constexpr std::size_t TailCycles = 4;
    const std::size_t loopStart = attackCycles * period;
    const std::size_t length = loopStart + TailCycles * period;
    budget.Claim(inst, length, 2);
    const double attackTime = static_cast<double>(loopStart) / grid.rate;
    // What the decay has still left when the attack ends. Taking it off and rescaling makes the
    // weight run from 1 at the start to 0 at loopStart, where a bare exponential would leave a
    // step in brightness.
    const double floor = std::exp(-attackTime / decay);
    Wave wave;
    wave.pcm.resize(length);
    for (std::size_t t = 0; t < length; ++t) {
        const double time = static_cast<double>(t) / grid.rate;
        // The brightness decays to exactly the tail's index so the loop joins cleanly.
        const double weight = t < loopStart ? (std::exp(-time / decay) - floor) / (1.0 - floor) : 0.0;
        const double modIndex = tailIndex + (index - tailIndex) * weight;
        const double x = 2.0 * Pi * static_cast<double>(t) / grid.period;
        wave.pcm[t] = std::sin(x + modIndex * std::sin(ratio * x));
    }
    wave.loopStart = loopStart;
    wave.loopLength = TailCycles * period;
    wave.loopType = 1;
    wave.semitones = SemitonesForCycle(grid.period);
    return wave;
}

// A sound that plays once fades to nothing over its last fifth (10 ms at least): one cut off while it still
// rings is heard stopping.
void FadeTail(std::vector<double>& pcm, double rate) {
    // At 20000 Hz a sample of 10000 fades over 2000, its fifth, and one of 500 over 200, the 10
    // ms. The outer min keeps the fade inside a very short sample.
    const std::size_t fade = std::min(pcm.size(), std::max(CountOf(0.01 * rate), pcm.size() / 5));
    // Counts back from the end, so the last sample is multiplied by 0 and the fade's first by
    // nearly 1.
    for (std::size_t i = 0; i < fade; ++i)
        pcm[pcm.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
}

// A sound made to play once but looped forward: its end fades into what comes just before the loop's
// start, equal in power (the two are unrelated noise or ringing), so the seam is neither a step nor a dip.
void CrossfadeLoop(Wave& wave, double rate) {
    const std::size_t size = wave.pcm.size();
    // At most a quarter of the sample, so the faded end cannot reach the stretch it is mixed from.
    // Below 4 samples the fade is 0 and the whole sample loops as it is.
    const std::size_t fade = std::min(size / 4, CountOf(0.05 * rate));
    for (std::size_t i = 0; i < fade; ++i) {
        const double w = 0.5 * Pi * static_cast<double>(i) / static_cast<double>(fade);
        double& end = wave.pcm[size - fade + i];
        // The end turns into samples 0..fade-1, which lead into sample fade, the loop's start.
        // With 10000 samples at 20000 Hz the fade is 1000, and the loop runs over 1000..9999.
        end = end * std::cos(w) + wave.pcm[i] * std::sin(w);
    }
    wave.loopStart = fade;
    wave.loopLength = size - fade;
}

// A Karplus-Strong string: one period of noise is fed back through a slight low-pass and a loss,
// so it settles into a tone that darkens as it dies. Without a written ring it dies away over the
// sample's own length.
Wave SynthPluck(const Instrument& inst, SynthesisBudget& budget) {
    const Grid grid = PitchedGrid(inst);
    const double seconds = inst.Number("len");
    const double ring = inst.Has("ring") ? inst.Number("ring") : seconds;
    const double bright = inst.Number("bright");
    const double tone = inst.Number("tone");
    const double sub = inst.Number("sub");
    const std::size_t period = static_cast<std::size_t>(grid.period);
    // The two-tap loss filter delays by `spread` samples, which lengthens the cycle.
    const double spread = 0.5 * (1.0 - bright);
    const double cycle = grid.period + spread;
    const double frequency = grid.rate / cycle;
    // The gain of one trip round the string, set so that the level is down to a thousandth, or -60
    // dB, after ring seconds: 440 Hz for 2 seconds makes 880 trips, so about 0.9922 each.
    const double loss = std::pow(0.001, 1.0 / (frequency * ring));
    // Long enough for the first period of noise, which is written without a further check of the
    // length.
    const std::size_t length = std::max(period + 2, CountOf(seconds * grid.rate));
    budget.Claim(inst, length, sub > 0.0 ? 3 : 2);
    Noise noise(inst.seed);
    std::vector<double> out(length, 0.0);
    double smooth = 0.0;
    // The smoothing of the opening noise: a tone of 1 lets it through unchanged, and one of 0
    // moves a twentieth of the way to each new value, for a duller strike.
    const double coefficient = 0.05 + 0.95 * tone;
    double mean = 0.0;
    for (std::size_t i = 0; i < period; ++i) {
        smooth += coefficient * (noise.Next() - smooth);
        out[i] = smooth;
        mean += smooth;
    }
    mean /= static_cast<double>(period);
    // The two taps add up to 1, so an offset in the noise would pass the filter undimmed and ring
    // on with the string as a slow thump.
    for (std::size_t i = 0; i < period; ++i) out[i] -= mean;
    for (std::size_t n = period; n < length; ++n) {
        // The first fed-back sample has nothing before index 0 to average with, so both taps read
        // the same one.
        const double older = n > period ? out[n - period - 1] : out[n - period];
        out[n] = loss * ((1.0 - spread) * out[n - period] + spread * older);
    }
    if (sub > 0.0) {
        for (std::size_t n = 0; n < length; ++n) {
            const double time = static_cast<double>(n) / grid.rate;
            // A plain sine at the string's own pitch, not an octave below it, falling at the same
            // -60 dB over ring.
            out[n] += sub * std::sin(2.0 * Pi * static_cast<double>(n) / cycle) * std::pow(0.001, time / ring);
        }
    }
    Wave wave;
    wave.pcm = out;
    // Tuned by the lengthened cycle: bright 0.5 gives a spread of 0.25, so a period of 100 sounds
    // as 100.25 and would be flat if tuned as 100.
    wave.semitones = SemitonesForCycle(cycle);
    return wave;
}

// The seed of the pads' voices' phases: irregular, so no two voices start opposed as evenly spread ones do.
constexpr std::uint32_t PadPhaseSeed = 1;

// Sums several detuned copies of one shape into a loop of `cycles` periods. The detuning is made
// by giving the voices different whole numbers of cycles in the loop, so more cycles allow finer
// steps at the price of a longer sample.
Wave SynthPad(const Instrument& inst, SynthesisBudget& budget) {
    const Grid grid = PitchedGrid(inst);
    const int voices = static_cast<int>(inst.Number("voices"));
    const double detune = inst.Number("detune");
    const int cycles = static_cast<int>(inst.Number("cycles"));
    const std::string shape = inst.Word("wave");
    const double tilt = inst.Number("tilt");
    const int harmonicLimit = std::min(static_cast<int>(inst.Number("harm")), HarmonicLimit(grid, WholeRange(inst)));
    const std::size_t length = static_cast<std::size_t>(grid.period) * static_cast<std::size_t>(cycles);
    const double total = static_cast<double>(length);
    // Each voice makes a whole number of cycles in the loop, so the chorus loops seamlessly. The centre voice is
    // the written pitch; the others round up or down by the seed, so two pads of different seeds are two
    // choruses, not one. The voices' phases are the same in every pad: where two pads on one chord share a
    // voice, it adds up in mono instead of cancelling.
    Noise noise(inst.seed);
    Noise phases(PadPhaseSeed);
    std::vector<double> voiceCycles(static_cast<std::size_t>(voices));
    for (int v = 0; v < voices; ++v) {
        // Spreads the voices evenly from -detune to +detune: three at 10 cents give -10, 0 and 10.
        // An even number has no centre voice; two give -10 and 10.
        const double cents = voices > 1 ? detune * (2.0 * v / (voices - 1) - 1.0) : 0.0;
        const double exact = cycles * std::pow(2.0, cents / 1200.0);
        // Adding 0..1 before the floor rounds up as often as the fraction is large: 64 cycles
        // raised by 10 cents are 64.37, which becomes 65 in about 37 of 100 draws and 64
        // otherwise.
        voiceCycles[static_cast<std::size_t>(v)] =
            cents == 0.0 ? cycles : std::floor(exact + 0.5 * (noise.Next() + 1.0));
    }
    // Counts the partials the loop below will add, so the claim matches the work. Both loops need
    // the same bounds: a harmonic must stay under half the buffer's length in cycles, or it would
    // alias.
    auto harmonicsOf = [&](double voice) {
        int count = 0;
        for (int h = 1; h <= harmonicLimit && h * voice < total / 2.0; ++h)
            if (HarmonicAmplitude(shape, h) != 0.0) ++count;
        return count;
    };
    std::uint64_t partials = 0;
    for (double voice : voiceCycles) partials += static_cast<std::uint64_t>(harmonicsOf(voice));
    budget.Claim(inst, length, std::max<std::uint64_t>(1, partials));
    Wave wave;
    wave.pcm.assign(length, 0.0);
    for (int v = 0; v < voices; ++v) {
        const double voice = voiceCycles[static_cast<std::size_t>(v)];
        const double offset = 0.5 * (phases.Next() + 1.0);
        for (int h = 1; h <= harmonicLimit && h * voice < total / 2.0; ++h) {
            const double amplitude = HarmonicAmplitude(shape, h) * std::pow(h, -tilt);
            // Harmonic h is shifted by h times the offset, which moves the whole waveform in time.
            // The same shift for each harmonic would change its shape.
            if (amplitude != 0.0) AddPartial(wave.pcm, amplitude, h * voice, h * offset);
        }
    }
    wave.loopLength = length;
    wave.loopType = 1;
    wave.semitones = SemitonesForCycle(grid.period);
    return wave;
}

// A sine that drops from f0 towards f1, with a burst of noise at its start, pushed through a soft
// clipper.
Wave SynthKick(const Instrument& inst, SynthesisBudget& budget) {
    const double rate = inst.Number("rate");
    const double startFreq = inst.Number("f0");
    const double endFreq = inst.Number("f1");
    const double pitchDecay = inst.Number("pdecay");
    const double decay = inst.Number("decay");
    const double click = inst.Number("click");
    const double drive = inst.Number("drive");
    const std::size_t length = CountOf(inst.Number("len") * rate);
    // Charged at a flat 4 steps a sample, there being no harmonics to count: 10000 samples cost
    // 40000.
    budget.Claim(inst, length, 4);
    Noise noise(inst.seed);
    Wave wave;
    wave.pcm.resize(length);
    double phase = 0.0;
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double frequency = endFreq + (startFreq - endFreq) * std::exp(-t / pitchDecay);
        // The frequency changes at each sample, so the phase is added up step by step; sin(2 pi f
        // t) with a moving f would bend the pitch further than f says.
        phase += 2.0 * Pi * frequency / rate;
        const double value = std::sin(phase) * std::exp(-t / decay) + click * noise.Next() * std::exp(-t / 0.003);
        // Dividing by tanh(drive) maps a value of 1 back to 1, so drive adds saturation rather
        // than peak level. It must not be 0, which would divide by zero.
        wave.pcm[n] = std::tanh(drive * value) / std::tanh(drive);
    }
    wave.semitones = SemitonesForRate(rate);
    return wave;
}

// Mixes a tuned body with filtered noise, each with its own decay, and clips the sum softly so
// that the two press on each other.
Wave SynthSnare(const Instrument& inst, SynthesisBudget& budget) {
    const double rate = inst.Number("rate");
    const double toneFreq = inst.Number("tone");
    const double toneLevel = inst.Number("body");
    const double toneDecay = inst.Number("bodydecay");
    const double noiseLevel = inst.Number("noise");
    const double decay = inst.Number("decay");
    const double drive = inst.Number("drive");
    const std::size_t length = CountOf(inst.Number("len") * rate);
    budget.Claim(inst, length, 6);
    Noise noise(inst.seed);
    StateVariableFilter filter(inst.Number("cut"), inst.Number("q"), rate);
    Wave wave;
    wave.pcm.resize(length);
    double phase = 0.0;
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        // The body starts half as high again and drops within some hundredths of a second: a tone
        // of 200 Hz begins at 300.
        phase += 2.0 * Pi * toneFreq * (1.0 + 0.5 * std::exp(-t / 0.01)) / rate;
        filter.Process(noise.Next());
        const double body = toneLevel * std::sin(phase) * std::exp(-t / toneDecay);
        // The band gives the noise its colour around cut, and half the high output adds the
        // brightness above it.
        const double rattle = noiseLevel * (filter.Band() + 0.5 * filter.High()) * std::exp(-t / decay);
        wave.pcm[n] = std::tanh(drive * (body + rattle)) / std::tanh(drive);
    }
    wave.semitones = SemitonesForRate(rate);
    return wave;
}

Wave SynthHat(const Instrument& inst, SynthesisBudget& budget) {
    const double rate = inst.Number("rate");
    const double decay = inst.Number("decay");
    const double metal = inst.Number("metal");
    const double fundamental = inst.Number("pitch");
    // Inharmonic square cluster: the metallic colour of analogue hats.
    static const double RatioTable[6] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
    const std::size_t length = CountOf(inst.Number("len") * rate);
    budget.Claim(inst, length, 8);
    Noise noise(inst.seed);
    StateVariableFilter filter(inst.Number("cut"), 0.8, rate);
    Wave wave;
    wave.pcm.resize(length);
    double phases[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        double cluster = 0.0;
        for (int i = 0; i < 6; ++i) {
            // The phases are counted in cycles and wrapped to 0..1, so the test for the square's
            // upper half stays a comparison with 0.5.
            phases[i] += fundamental * RatioTable[i] / rate;
            phases[i] -= std::floor(phases[i]);
            cluster += phases[i] < 0.5 ? 1.0 : -1.0;
        }
        // Six squares add up to at most 6, so dividing brings the cluster into the noise's range,
        // and metal fades between the two: 0 is all noise, 1 all squares.
        filter.Process(metal * cluster / 6.0 + (1.0 - metal) * noise.Next());
        wave.pcm[n] = filter.High() * std::exp(-t / decay);
    }
    wave.semitones = SemitonesForRate(rate);
    return wave;
}

Wave SynthNoise(const Instrument& inst, SynthesisBudget& budget) {
    const double rate = inst.Number("rate");
    const double decay = inst.Number("decay");
    const double cutoff = inst.Number("cut");
    // Without cut2 both ends are the same, and the sweep below keeps the cutoff still.
    const double endCutoff = inst.Has("cut2") ? inst.Number("cut2") : cutoff;
    const std::string mode = inst.Word("mode");
    // Holding each noise value for a few samples gives the gritty colour of chip noise channels.
    const std::size_t hold = static_cast<std::size_t>(inst.Number("hold"));
    const std::size_t length = CountOf(inst.Number("len") * rate);
    budget.Claim(inst, length, 4);
    Noise noise(inst.seed);
    StateVariableFilter filter(cutoff, inst.Number("q"), rate);
    Wave wave;
    wave.pcm.resize(length);
    double value = 0.0;
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        // With a hold of 4 a new value is drawn at samples 0, 4, 8 and so on. The hold must be at
        // least 1 for the remainder to exist.
        if (n % hold == 0) value = noise.Next();
        // The cutoff moves with the same decay as the loudness: from 8000 to 1000 Hz, it has come
        // down to about 3575 after one decay time.
        filter.SetCutoff(endCutoff + (cutoff - endCutoff) * std::exp(-t / decay));
        filter.Process(value);
        const double shaped = mode == "lp" ? filter.Low() : mode == "bp" ? filter.Band() : filter.High();
        wave.pcm[n] = shaped * std::exp(-t / decay);
    }
    wave.semitones = SemitonesForRate(rate);
    return wave;
}

// A drum's noise reaches the output's Nyquist frequency, where a listener hears only hiss: two low-pass stages
// at `air` Hz roll it off at 24 dB an octave.
void SoftenTop(std::vector<Wave>& waves, const Instrument& inst) {
    const double rate = inst.Number("rate");
    const double air = inst.Number("air");
    // Nothing of the sample lies above half its rate, so there is nothing to roll off.
    if (air >= rate / 2) return;
    for (Wave& wave : waves) {
        // Made anew for each wave, so no wave starts with the ringing of the one before. Each
        // stage takes off 3 dB at air, so the pair is 6 dB down there.
        StateVariableFilter first(air, 0.7071, rate);
        StateVariableFilter second(air, 0.7071, rate);
        for (double& v : wave.pcm) {
            first.Process(v);
            second.Process(first.Low());
            v = second.Low();
        }
    }
}

// Removes each sample's offset and scales them all by one factor, so the loudest peak is full scale and the
// zones of an instrument sound alike.
void Normalise(std::vector<Wave>& waves) {
    double peak = 0.0;
    for (Wave& wave : waves) {
        double mean = 0.0;
        for (double v : wave.pcm) mean += v;
        mean /= static_cast<double>(std::max<std::size_t>(1, wave.pcm.size()));
        for (double& v : wave.pcm) {
            v -= mean;
            // The peak is taken after the offset is gone and over all waves, so the division has
            // to wait for a second pass: peaks of 2 and 1 become 1 and 0.5.
            peak = std::max(peak, std::fabs(v));
        }
    }
    // Silent waves stay silent instead of being divided by zero.
    if (peak > 0.0)
        for (Wave& wave : waves)
            for (double& v : wave.pcm) v /= peak;
}

}  // namespace

// Charges bytes made elsewhere against the same total that Claim checks, so earlier charges leave
// less room for samples.
void SynthesisBudget::AddBytes(std::size_t bytes, int line, const std::string& what) {
    bytes_ += bytes;
    if (bytes_ > limits_.moduleBytes) {
        Fail(line,
             what + " takes the module past the " + Megabytes(static_cast<double>(limits_.moduleBytes)) + " limit");
    }
}

// Checks a sample's size and its work before either is spent. 6400 samples of 16 bits with 100
// partials are 12800 bytes and 640000 steps.
void SynthesisBudget::Claim(const Instrument& inst, std::size_t samples, std::uint64_t partials) {
    const std::size_t width = inst.sixteenBit ? 2 : 1;
    const double sampleBytes = static_cast<double>(samples) * static_cast<double>(width);
    // The sums are made in doubles, as a huge request could wrap round in whole numbers and seem
    // small. The whole-number totals grow only once both tests have passed.
    if (static_cast<double>(bytes_) + sampleBytes > static_cast<double>(limits_.moduleBytes)) {
        Fail(inst.line, "instrument '" + inst.name + "': its sample of " + Megabytes(sampleBytes) +
                            " takes the module to " + Megabytes(static_cast<double>(bytes_) + sampleBytes) +
                            ", over the " + Megabytes(static_cast<double>(limits_.moduleBytes)) +
                            " limit; make it shorter or lower rate=");
    }
    const double steps = static_cast<double>(samples) * static_cast<double>(partials);
    if (static_cast<double>(steps_) + steps > static_cast<double>(limits_.synthesisSteps)) {
        Fail(inst.line, "instrument '" + inst.name + "' takes " + std::to_string(static_cast<long long>(steps / 1e6)) +
                            " million synthesis steps (samples times partials), past the " +
                            std::to_string(limits_.synthesisSteps / 1000000) +
                            " million a song may take; lower voices=, harm=, cycles=, len= or rate=");
    }
    bytes_ += samples * width;
    steps_ += samples * partials;
}

// Makes an instrument's waves and the table that says which wave each of the 96 notes plays. The
// table starts as all zeros, which is already right for the types that make a single wave.
InstrumentSound Synthesise(const Instrument& inst, SynthesisBudget& budget) {
    InstrumentSound sound;
    sound.keymap.assign(96, 0);
    const std::string& type = inst.type;
    if (type == "pulse" || type == "saw" || type == "square" || type == "triangle" || type == "sine" ||
        type == "organ") {
        const int zones = type == "sine" ? 1 : static_cast<int>(inst.Number("zones"));
        const Zone whole = WholeRange(inst);
        for (int k = 0; k < zones; ++k) {
            Zone zone = whole;
            if (zones > 1) {
                // Zones sit an octave apart, so a base of 24 gives 24, 36 and 48, held at the
                // highest note there is.
                zone.base = std::min(MaxNote, whole.base + 12 * k);
                const int reach = static_cast<int>(inst.Number("reach"));
                // A zone plays the 12 notes from its base, so its harmonics must fit the 11th
                // above it plus reach: base 24 with reach 0 gives 35. The last zone also plays
                // what lies higher, so it takes the instrument's top if that is greater; an unset
                // top of -1 loses the comparison.
                zone.top = k + 1 < zones ? zone.base + 11 + reach : std::max(whole.top, zone.base + 11 + reach);
            }
            sound.waves.push_back(type == "organ" ? SynthOrgan(inst, zone, budget)
                                                  : SynthOscillator(inst, zone, budget));
        }
        for (int note = 0; note < 96; ++note)
            sound.keymap[static_cast<std::size_t>(note)] = std::clamp((note - whole.base) / 12, 0, zones - 1);
    } else if (type == "fm") {
        sound.waves.push_back(SynthFm(inst, budget));
    } else if (type == "pluck") {
        sound.waves.push_back(SynthPluck(inst, budget));
    } else if (type == "pad") {
        sound.waves.push_back(SynthPad(inst, budget));
    } else if (type == "kick") {
        sound.waves.push_back(SynthKick(inst, budget));
    } else if (type == "snare") {
        sound.waves.push_back(SynthSnare(inst, budget));
    } else if (type == "hat") {
        sound.waves.push_back(SynthHat(inst, budget));
    } else if (type == "noise") {
        sound.waves.push_back(SynthNoise(inst, budget));
    }
    // Comes before the fades and the normalising, since filtering changes both the sample's end
    // and its peak.
    if (FindParam(type, "air") != nullptr) SoftenTop(sound.waves, inst);
    for (Wave& wave : sound.waves) {
        // What the type makes to play once: it fades out, unless the song loops it.
        if (wave.loopLength == 0) {
            const double rate = inst.Number("rate");
            if (inst.loop <= 0) {
                FadeTail(wave.pcm, rate);
            } else if (inst.loop == 1) {
                CrossfadeLoop(wave, rate);
            } else {
                // A pingpong loop turns round on its own last sample, so there is no jump to hide
                // and the sound is left as made.
                wave.loopLength = wave.pcm.size();
            }
        }
        // A written loop replaces the type's own, so 0 also stops a type that would loop.
        if (inst.loop >= 0) wave.loopType = inst.loop;
    }
    Normalise(sound.waves);
    // Tune is in cents: 50 raises the sound by half a semitone, on top of the shift from the
    // sample's rate.
    for (Wave& wave : sound.waves) wave.semitones += inst.Number("tune") / 100.0;
    return sound;
}
