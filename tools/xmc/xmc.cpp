// xmc: builds FastTracker 2 modules (XM 1.04) from plain-text song sources.
// Every instrument is synthesised here, so a song file is the whole piece.
// Usage: xmc SONG.song OUT.xm

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kKeyOff = 97;
constexpr int kMaxNote = 95;
constexpr double kMiddleC = 261.6255653005986;
constexpr double kXmBaseRate = 8363.0;

struct SongError {
    int line;
    std::string message;
};

[[noreturn]] void Fail(int line, const std::string& message) { throw SongError{line, message}; }

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> SplitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::string Trim(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    size_t last = text.size();
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return text.substr(first, last - first);
}

std::string StripComment(const std::string& line) {
    // '#' also spells sharps (C#4, F#m), so only a '#' that starts a word opens a comment.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

bool IsHexText(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

int ParseInt(const std::string& text, int lo, int hi, int line, const std::string& what) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') {
        Fail(line, what + " must be a number, got '" + text + "'");
    }
    if (value < lo || value > hi) {
        Fail(line, what + " " + text + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return static_cast<int>(value);
}

int ParseHex(const std::string& text, int lo, int hi, int line, const std::string& what) {
    if (!IsHexText(text) || text.size() > 4) {
        Fail(line, what + " must be hex, got '" + text + "'");
    }
    long value = std::strtol(text.c_str(), nullptr, 16);
    if (value < lo || value > hi) {
        Fail(line, what + " " + text + " is out of range (hex)");
    }
    return static_cast<int>(value);
}

double ParseNumber(const std::string& text, double lo, double hi, int line, const std::string& what) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        Fail(line, what + " must be a number, got '" + text + "'");
    }
    if (value < lo || value > hi) {
        std::ostringstream range;
        range << lo << ".." << hi;
        Fail(line, what + " " + text + " is out of range " + range.str());
    }
    return value;
}

int PitchClassOf(char letter) {
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};
    return kSteps[letter - 'A'];
}

// Notes are counted from C-0 = 0, so the XM note byte is one more.
bool TryParseNote(const std::string& text, int& note) {
    if (text.size() < 2 || text.size() > 3 || text[0] < 'A' || text[0] > 'G') {
        return false;
    }
    int pitch = PitchClassOf(text[0]);
    size_t octavePos = 1;
    if (text.size() == 3) {
        if (text[1] == '#') {
            pitch += 1;
        } else if (text[1] == 'b') {
            pitch -= 1;
        } else if (text[1] != '-') {
            return false;
        }
        octavePos = 2;
    }
    if (!std::isdigit(static_cast<unsigned char>(text[octavePos]))) {
        return false;
    }
    int value = (text[octavePos] - '0') * 12 + pitch;
    if (value < 0 || value > kMaxNote) {
        return false;
    }
    note = value;
    return true;
}

int ParseNote(const std::string& text, int line) {
    int note = 0;
    if (!TryParseNote(text, note)) {
        Fail(line, "bad note name '" + text + "'");
    }
    return note;
}

bool TryParseEffect(const std::string& text, int& effect, int& param) {
    static const std::string kValid = "0123456789ABCDEFGHKLPRTX";
    if (text.size() != 3) {
        return false;
    }
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (kValid.find(letter) == std::string::npos || !IsHexText(text.substr(1))) {
        return false;
    }
    effect = std::isdigit(static_cast<unsigned char>(letter)) ? letter - '0' : letter - 'A' + 10;
    param = static_cast<int>(std::strtol(text.substr(1).c_str(), nullptr, 16));
    return true;
}

struct Chord {
    int root = 0;
    int bass = 0;
    std::vector<int> intervals;
};

bool TryParseChord(const std::string& text, Chord& chord) {
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},
        {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},
        {"9", {0, 4, 7, 10, 14}},
        {"m9", {0, 3, 7, 10, 14}},
        {"maj9", {0, 4, 7, 11, 14}},
        {"5", {0, 7}},
    };
    auto parseRoot = [](const std::string& s, size_t& pos, int& pitch) {
        if (pos >= s.size() || s[pos] < 'A' || s[pos] > 'G') {
            return false;
        }
        pitch = PitchClassOf(s[pos++]);
        if (pos < s.size() && (s[pos] == '#' || s[pos] == 'b')) {
            pitch += s[pos++] == '#' ? 1 : -1;
        }
        pitch = (pitch + 12) % 12;
        return true;
    };
    size_t pos = 0;
    if (!parseRoot(text, pos, chord.root)) {
        return false;
    }
    size_t slash = text.find('/', pos);
    std::string quality = text.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    auto found = kQualities.find(quality);
    if (found == kQualities.end()) {
        return false;
    }
    chord.intervals = found->second;
    chord.bass = chord.root;
    if (slash != std::string::npos) {
        size_t bassPos = slash + 1;
        if (!parseRoot(text, bassPos, chord.bass) || bassPos != text.size()) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- synthesis

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Topology-preserving form: stays stable even with cutoffs near Nyquist (hats).
class StateVariableFilter {
public:
    StateVariableFilter(double cutoff, double q, double rate) : rate_(rate), k_(1.0 / q) { SetCutoff(cutoff); }

    void SetCutoff(double cutoff) {
        double g = std::tan(kPi * std::min(cutoff, 0.45 * rate_) / rate_);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    void Process(double x) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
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

class Params {
public:
    Params(const std::vector<std::string>& words, size_t first, int line) : line_(line) {
        for (size_t i = first; i < words.size(); ++i) {
            size_t eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                Fail(line, "expected key=value, got '" + words[i] + "'");
            }
            std::string key = words[i].substr(0, eq);
            if (entries_.count(key) != 0) {
                Fail(line, "'" + key + "' given twice");
            }
            entries_[key] = Entry{words[i].substr(eq + 1), false};
        }
    }

    int Line() const { return line_; }

    bool Has(const std::string& key) const { return entries_.count(key) != 0; }

    std::string Text(const std::string& key, const std::string& fallback) {
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            return fallback;
        }
        found->second.used = true;
        return found->second.value;
    }

    double Number(const std::string& key, double fallback, double lo, double hi) {
        return Has(key) ? ParseNumber(Text(key, ""), lo, hi, line_, key) : fallback;
    }

    int Integer(const std::string& key, int fallback, int lo, int hi) {
        return Has(key) ? ParseInt(Text(key, ""), lo, hi, line_, key) : fallback;
    }

    int Hex(const std::string& key, int fallback, int lo, int hi) {
        return Has(key) ? ParseHex(Text(key, ""), lo, hi, line_, key) : fallback;
    }

    std::vector<double> List(const std::string& key, const std::vector<double>& fallback, double lo, double hi) {
        if (!Has(key)) {
            return fallback;
        }
        std::vector<double> values;
        for (const std::string& part : SplitOn(Text(key, ""), ',')) {
            values.push_back(ParseNumber(part, lo, hi, line_, key));
        }
        return values;
    }

    void Finish(const std::string& context) const {
        for (const auto& entry : entries_) {
            if (!entry.second.used) {
                Fail(line_, "unknown parameter '" + entry.first + "' for " + context);
            }
        }
    }

private:
    struct Entry {
        std::string value;
        bool used;
    };
    std::map<std::string, Entry> entries_;
    int line_;
};

struct Wave {
    std::vector<double> pcm;
    size_t loopStart = 0;
    size_t loopLength = 0;
    int loopType = 0;
    double semitones = 0.0;  // pitch of the sample relative to 8363 Hz at C-4
};

double NoteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 57) / 12.0); }

double SemitonesForCycle(double cycle) { return 12.0 * std::log2(kMiddleC * cycle / kXmBaseRate); }

double SemitonesForRate(double rate) { return 12.0 * std::log2(rate / kXmBaseRate); }

size_t CountOf(double value) { return static_cast<size_t>(std::max(1.0, std::round(value))); }

// Pitched samples hold a whole number of samples per cycle so loops are seamless;
// 'base' and 'rate' say which note the sample is tuned around and how finely.
struct Grid {
    int period;
    double rate;
};

Grid PitchedGrid(Params& p) {
    int base = ParseNote(p.Text("base", "C-4"), p.Line());
    double rate = p.Number("rate", 22050.0, 2000.0, 96000.0);
    double period = std::round(rate / NoteFrequency(base));
    if (period < 8.0 || period > 8192.0) {
        Fail(p.Line(),
             "rate/base give " + std::to_string(static_cast<long>(period)) + " samples per cycle (needs 8..8192)");
    }
    return Grid{static_cast<int>(period), NoteFrequency(base) * period};
}

bool IsShape(const std::string& shape) {
    return shape == "saw" || shape == "square" || shape == "triangle" || shape == "sine";
}

double HarmonicAmplitude(const std::string& shape, int h) {
    bool odd = h % 2 == 1;
    if (shape == "saw") {
        return 1.0 / h;
    }
    if (shape == "square") {
        return odd ? 1.0 / h : 0.0;
    }
    if (shape == "triangle") {
        return odd ? (((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0) / (h * h) : 0.0;
    }
    return h == 1 ? 1.0 : 0.0;
}

double NaiveShape(const std::string& shape, double phase) {
    if (shape == "saw") {
        return 1.0 - 2.0 * phase;
    }
    if (shape == "square") {
        return phase < 0.5 ? 1.0 : -1.0;
    }
    if (shape == "triangle") {
        return 4.0 * std::fabs(phase - 0.5) - 1.0;
    }
    return std::sin(2.0 * kPi * phase);
}

Wave SynthOscillator(Params& p, const std::string& type) {
    Grid grid = PitchedGrid(p);
    int maxHarmonic = (grid.period - 1) / 2;
    // harm=0 asks for the raw, aliasing waveform of old sound chips.
    int harmonics = std::min(p.Integer("harm", maxHarmonic, 0, 4096), maxHarmonic);
    double tilt = p.Number("tilt", 0.0, 0.0, 4.0);
    bool pulse = type == "pulse";
    double duty = pulse ? p.Number("duty", 0.5, 0.01, 0.99) : 0.5;
    double pwm = pulse ? p.Number("pwm", 0.0, 0.0, 0.49) : 0.0;
    size_t cycles = 1;
    if (pwm > 0.0) {
        double pwmRate = p.Number("pwmrate", 2.0, 0.05, 50.0);
        cycles = CountOf(grid.rate / grid.period / pwmRate);
        if (duty - pwm <= 0.0 || duty + pwm >= 1.0) {
            Fail(p.Line(), "duty +/- pwm must stay inside 0..1");
        }
    }
    size_t period = static_cast<size_t>(grid.period);
    size_t length = period * cycles;
    Wave wave;
    wave.pcm.resize(length);
    for (size_t t = 0; t < length; ++t) {
        double phase = static_cast<double>(t % period) / grid.period;
        double d = duty + pwm * std::sin(2.0 * kPi * static_cast<double>(t) / static_cast<double>(length));
        double value = 0.0;
        if (harmonics == 0) {
            value = pulse ? (phase < d ? 1.0 : -1.0) - (2.0 * d - 1.0) : NaiveShape(type, phase);
        } else {
            for (int h = 1; h <= harmonics; ++h) {
                double weight = std::pow(h, -tilt);
                if (pulse) {
                    value += weight * 2.0 / (kPi * h) * std::sin(kPi * h * d) *
                             std::cos(2.0 * kPi * h * phase - kPi * h * d);
                } else {
                    value += weight * HarmonicAmplitude(type, h) * std::sin(2.0 * kPi * h * phase);
                }
            }
        }
        wave.pcm[t] = value;
    }
    wave.loopLength = length;
    wave.loopType = 1;
    wave.semitones = SemitonesForCycle(grid.period);
    return wave;
}

Wave SynthOrgan(Params& p) {
    Grid grid = PitchedGrid(p);
    std::vector<double> bars = p.List("bars", {1.0, 0.5, 0.25}, 0.0, 1.0);
    double sub = p.Number("sub", 0.0, 0.0, 1.0);
    // A sub-octave needs two cycles before the waveform repeats.
    size_t cycles = sub > 0.0 ? 2 : 1;
    size_t period = static_cast<size_t>(grid.period);
    size_t length = period * cycles;
    int maxHarmonic = (grid.period - 1) / 2;
    Wave wave;
    wave.pcm.resize(length);
    for (size_t t = 0; t < length; ++t) {
        double x = 2.0 * kPi * static_cast<double>(t) / grid.period;
        double value = sub * std::sin(x / 2.0);
        for (size_t i = 0; i < bars.size() && static_cast<int>(i) < maxHarmonic; ++i) {
            value += bars[i] * std::sin(static_cast<double>(i + 1) * x);
        }
        wave.pcm[t] = value;
    }
    wave.loopLength = length;
    wave.loopType = 1;
    wave.semitones = SemitonesForCycle(grid.period);
    return wave;
}

Wave SynthFm(Params& p) {
    Grid grid = PitchedGrid(p);
    double ratio = p.Number("ratio", 2.0, 0.25, 16.0);
    if (std::fabs(ratio * 4.0 - std::round(ratio * 4.0)) > 1e-9) {
        Fail(p.Line(), "ratio must be a multiple of 0.25 so the tail can loop");
    }
    double index = p.Number("index", 3.0, 0.0, 20.0);
    double tailIndex = p.Number("index2", 0.5, 0.0, 20.0);
    double decay = p.Number("decay", 0.3, 0.001, 10.0);
    double seconds = p.Number("len", 0.6, 0.01, 10.0);
    size_t period = static_cast<size_t>(grid.period);
    size_t attackCycles = CountOf(std::ceil(seconds * grid.rate / grid.period));
    constexpr size_t kTailCycles = 4;
    size_t loopStart = attackCycles * period;
    size_t length = loopStart + kTailCycles * period;
    double attackTime = static_cast<double>(loopStart) / grid.rate;
    double floor = std::exp(-attackTime / decay);
    Wave wave;
    wave.pcm.resize(length);
    for (size_t t = 0; t < length; ++t) {
        double time = static_cast<double>(t) / grid.rate;
        // The brightness decays to exactly the tail's index so the loop joins cleanly.
        double weight = t < loopStart ? (std::exp(-time / decay) - floor) / (1.0 - floor) : 0.0;
        double modIndex = tailIndex + (index - tailIndex) * weight;
        double x = 2.0 * kPi * static_cast<double>(t) / grid.period;
        wave.pcm[t] = std::sin(x + modIndex * std::sin(ratio * x));
    }
    wave.loopStart = loopStart;
    wave.loopLength = kTailCycles * period;
    wave.loopType = 1;
    wave.semitones = SemitonesForCycle(grid.period);
    return wave;
}

void FadeTail(std::vector<double>& pcm, double rate) {
    size_t fade = std::min(pcm.size(), CountOf(0.01 * rate));
    for (size_t i = 0; i < fade; ++i) {
        pcm[pcm.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
}

Wave SynthPluck(Params& p, uint32_t seed) {
    Grid grid = PitchedGrid(p);
    double seconds = p.Number("len", 1.0, 0.05, 8.0);
    double ring = p.Number("ring", seconds, 0.01, 30.0);
    double bright = p.Number("bright", 0.5, 0.0, 1.0);
    double tone = p.Number("tone", 0.5, 0.0, 1.0);
    double sub = p.Number("sub", 0.0, 0.0, 2.0);
    size_t period = static_cast<size_t>(grid.period);
    // The two-tap loss filter delays by 'spread' samples, which lengthens the cycle.
    double spread = 0.5 * (1.0 - bright);
    double cycle = grid.period + spread;
    double frequency = grid.rate / cycle;
    double loss = std::pow(0.001, 1.0 / (frequency * ring));
    size_t length = std::max(period + 2, CountOf(seconds * grid.rate));
    Noise noise(seed);
    std::vector<double> out(length, 0.0);
    double smooth = 0.0;
    double coefficient = 0.05 + 0.95 * tone;
    double mean = 0.0;
    for (size_t i = 0; i < period; ++i) {
        smooth += coefficient * (noise.Next() - smooth);
        out[i] = smooth;
        mean += smooth;
    }
    mean /= static_cast<double>(period);
    for (size_t i = 0; i < period; ++i) {
        out[i] -= mean;
    }
    for (size_t n = period; n < length; ++n) {
        double older = n > period ? out[n - period - 1] : out[n - period];
        out[n] = loss * ((1.0 - spread) * out[n - period] + spread * older);
    }
    if (sub > 0.0) {
        for (size_t n = 0; n < length; ++n) {
            double time = static_cast<double>(n) / grid.rate;
            out[n] += sub * std::sin(2.0 * kPi * static_cast<double>(n) / cycle) * std::pow(0.001, time / ring);
        }
    }
    FadeTail(out, grid.rate);
    Wave wave;
    wave.pcm = out;
    wave.semitones = SemitonesForCycle(cycle);
    return wave;
}

Wave SynthPad(Params& p, uint32_t seed) {
    Grid grid = PitchedGrid(p);
    int voices = p.Integer("voices", 5, 1, 9);
    double detune = p.Number("detune", 12.0, 0.0, 100.0);
    int cycles = p.Integer("cycles", 200, 10, 2000);
    std::string shape = p.Text("wave", "saw");
    if (!IsShape(shape)) {
        Fail(p.Line(), "wave must be saw, square, triangle or sine");
    }
    double tilt = p.Number("tilt", 0.0, 0.0, 4.0);
    int harmonicLimit = p.Integer("harm", 4096, 1, 4096);
    size_t length = static_cast<size_t>(grid.period) * static_cast<size_t>(cycles);
    double total = static_cast<double>(length);
    Noise noise(seed);
    Wave wave;
    wave.pcm.assign(length, 0.0);
    for (int v = 0; v < voices; ++v) {
        double cents = voices > 1 ? detune * (2.0 * v / (voices - 1) - 1.0) : 0.0;
        // Each voice completes a whole number of cycles in the loop, so the chorus loops seamlessly.
        double voiceCycles = std::round(cycles * std::pow(2.0, cents / 1200.0));
        double offset = 0.5 * (noise.Next() + 1.0);
        for (int h = 1; h <= harmonicLimit && h * voiceCycles < total / 2.0; ++h) {
            double amplitude = HarmonicAmplitude(shape, h) * std::pow(h, -tilt);
            if (amplitude == 0.0) {
                continue;
            }
            for (size_t t = 0; t < length; ++t) {
                wave.pcm[t] +=
                    amplitude * std::sin(2.0 * kPi * h * (voiceCycles * static_cast<double>(t) / total + offset));
            }
        }
    }
    wave.loopLength = length;
    wave.loopType = 1;
    wave.semitones = SemitonesForCycle(grid.period);
    return wave;
}

double DrumRate(Params& p) { return p.Number("rate", 22050.0, 4000.0, 96000.0); }

Wave SynthKick(Params& p, uint32_t seed) {
    double rate = DrumRate(p);
    double seconds = p.Number("len", 0.5, 0.02, 4.0);
    double startFreq = p.Number("f0", 200.0, 20.0, 2000.0);
    double endFreq = p.Number("f1", 50.0, 20.0, 2000.0);
    double pitchDecay = p.Number("pdecay", 0.035, 0.001, 2.0);
    double decay = p.Number("decay", 0.3, 0.005, 4.0);
    double click = p.Number("click", 0.2, 0.0, 2.0);
    double drive = p.Number("drive", 1.5, 0.1, 10.0);
    Noise noise(seed);
    Wave wave;
    wave.pcm.resize(CountOf(seconds * rate));
    double phase = 0.0;
    for (size_t n = 0; n < wave.pcm.size(); ++n) {
        double t = static_cast<double>(n) / rate;
        double frequency = endFreq + (startFreq - endFreq) * std::exp(-t / pitchDecay);
        phase += 2.0 * kPi * frequency / rate;
        double value = std::sin(phase) * std::exp(-t / decay) + click * noise.Next() * std::exp(-t / 0.003);
        wave.pcm[n] = std::tanh(drive * value) / std::tanh(drive);
    }
    FadeTail(wave.pcm, rate);
    wave.semitones = SemitonesForRate(rate);
    return wave;
}

Wave SynthSnare(Params& p, uint32_t seed) {
    double rate = DrumRate(p);
    double seconds = p.Number("len", 0.35, 0.02, 4.0);
    double toneFreq = p.Number("tone", 185.0, 20.0, 2000.0);
    double toneLevel = p.Number("body", 0.6, 0.0, 2.0);
    double toneDecay = p.Number("bodydecay", 0.06, 0.001, 2.0);
    double noiseLevel = p.Number("noise", 1.0, 0.0, 2.0);
    double decay = p.Number("decay", 0.15, 0.005, 4.0);
    double cutoff = p.Number("cut", 3500.0, 50.0, 20000.0);
    double q = p.Number("q", 0.7, 0.3, 20.0);
    double drive = p.Number("drive", 1.0, 0.1, 10.0);
    Noise noise(seed);
    StateVariableFilter filter(cutoff, q, rate);
    Wave wave;
    wave.pcm.resize(CountOf(seconds * rate));
    double phase = 0.0;
    for (size_t n = 0; n < wave.pcm.size(); ++n) {
        double t = static_cast<double>(n) / rate;
        phase += 2.0 * kPi * toneFreq * (1.0 + 0.5 * std::exp(-t / 0.01)) / rate;
        filter.Process(noise.Next());
        double body = toneLevel * std::sin(phase) * std::exp(-t / toneDecay);
        double rattle = noiseLevel * (filter.Band() + 0.5 * filter.High()) * std::exp(-t / decay);
        wave.pcm[n] = std::tanh(drive * (body + rattle)) / std::tanh(drive);
    }
    FadeTail(wave.pcm, rate);
    wave.semitones = SemitonesForRate(rate);
    return wave;
}

Wave SynthHat(Params& p, uint32_t seed) {
    double rate = DrumRate(p);
    double seconds = p.Number("len", 0.15, 0.01, 4.0);
    double decay = p.Number("decay", 0.04, 0.002, 4.0);
    double cutoff = p.Number("cut", 7000.0, 500.0, 20000.0);
    double metal = p.Number("metal", 0.5, 0.0, 1.0);
    // Inharmonic square cluster: the classic metallic colour of analogue hats.
    static const double kRatios[6] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
    double fundamental = p.Number("pitch", 400.0, 50.0, 4000.0);
    Noise noise(seed);
    StateVariableFilter filter(cutoff, 0.8, rate);
    Wave wave;
    wave.pcm.resize(CountOf(seconds * rate));
    double phases[6] = {0, 0, 0, 0, 0, 0};
    for (size_t n = 0; n < wave.pcm.size(); ++n) {
        double t = static_cast<double>(n) / rate;
        double cluster = 0.0;
        for (int i = 0; i < 6; ++i) {
            phases[i] += fundamental * kRatios[i] / rate;
            phases[i] -= std::floor(phases[i]);
            cluster += phases[i] < 0.5 ? 1.0 : -1.0;
        }
        filter.Process(metal * cluster / 6.0 + (1.0 - metal) * noise.Next());
        wave.pcm[n] = filter.High() * std::exp(-t / decay);
    }
    FadeTail(wave.pcm, rate);
    wave.semitones = SemitonesForRate(rate);
    return wave;
}

Wave SynthNoise(Params& p, uint32_t seed) {
    double rate = DrumRate(p);
    double seconds = p.Number("len", 0.4, 0.01, 4.0);
    double decay = p.Number("decay", 0.2, 0.002, 4.0);
    double cutoff = p.Number("cut", 2000.0, 20.0, 20000.0);
    double endCutoff = p.Number("cut2", cutoff, 20.0, 20000.0);
    double q = p.Number("q", 0.7, 0.3, 20.0);
    std::string mode = p.Text("mode", "lp");
    if (mode != "lp" && mode != "bp" && mode != "hp") {
        Fail(p.Line(), "mode must be lp, bp or hp");
    }
    // Holding each noise value for a few samples gives the gritty colour of chip noise channels.
    int hold = p.Integer("hold", 1, 1, 64);
    Noise noise(seed);
    StateVariableFilter filter(cutoff, q, rate);
    Wave wave;
    wave.pcm.resize(CountOf(seconds * rate));
    double value = 0.0;
    for (size_t n = 0; n < wave.pcm.size(); ++n) {
        double t = static_cast<double>(n) / rate;
        if (n % static_cast<size_t>(hold) == 0) {
            value = noise.Next();
        }
        filter.SetCutoff(endCutoff + (cutoff - endCutoff) * std::exp(-t / decay));
        filter.Process(value);
        double shaped = mode == "lp" ? filter.Low() : mode == "bp" ? filter.Band() : filter.High();
        wave.pcm[n] = shaped * std::exp(-t / decay);
    }
    FadeTail(wave.pcm, rate);
    wave.semitones = SemitonesForRate(rate);
    return wave;
}

void Normalise(std::vector<double>& pcm) {
    double mean = 0.0;
    for (double v : pcm) {
        mean += v;
    }
    mean /= static_cast<double>(std::max<size_t>(1, pcm.size()));
    double peak = 0.0;
    for (double& v : pcm) {
        v -= mean;
        peak = std::max(peak, std::fabs(v));
    }
    if (peak > 0.0) {
        for (double& v : pcm) {
            v /= peak;
        }
    }
}

// ---------------------------------------------------------------- song model

struct Envelope {
    std::vector<std::pair<int, int>> points;
    int sustain = -1;
    int loopStart = -1;
    int loopEnd = -1;
};

struct Instrument {
    std::string name;
    bool empty = false;
    Wave wave;
    bool sixteenBit = true;
    int relativeNote = 0;
    int fineTune = 0;
    int volume = 64;
    int panning = 128;
    int fadeout = 0;
    Envelope envelope;
    int vibratoType = 0;
    int vibratoSweep = 0;
    int vibratoDepth = 0;
    int vibratoRate = 0;
};

struct Cell {
    int note = 0;
    int instrument = 0;
    int volume = -1;
    int effect = -1;
    int param = 0;
};

struct Pattern {
    std::string name;
    int rows = 0;
    std::vector<Cell> cells;
    std::vector<int> cursor;
};

struct Song {
    std::string title;
    std::string composer;
    int speed = 6;
    int bpm = 125;
    int channels = 0;
    double gainDb = 0.0;
    int restart = 0;
    int restartLine = 0;
    std::vector<Instrument> instruments;
    std::map<std::string, int> instrumentIndex;
    std::vector<Pattern> patterns;
    std::map<std::string, int> patternIndex;
    std::vector<std::pair<std::string, int>> order;
};

Envelope ParseEnvelopePoints(const std::string& text, int line) {
    Envelope envelope;
    for (const std::string& point : SplitOn(text, ',')) {
        std::vector<std::string> parts = SplitOn(point, ':');
        if (parts.size() != 2) {
            Fail(line, "envelope points are tick:level, got '" + point + "'");
        }
        int tick = ParseInt(parts[0], 0, 65535, line, "envelope tick");
        int level = ParseInt(parts[1], 0, 64, line, "envelope level");
        if (envelope.points.empty() ? tick != 0 : tick <= envelope.points.back().first) {
            Fail(line, "envelope ticks must start at 0 and increase");
        }
        envelope.points.emplace_back(tick, level);
    }
    if (envelope.points.size() > 12) {
        Fail(line, "an envelope holds at most 12 points");
    }
    return envelope;
}

Envelope EnvelopeFromAdsr(const std::vector<double>& adsr, int line) {
    if (adsr.size() != 4) {
        Fail(line, "adsr needs attack,decay,sustain,release (ticks, ticks, level 0..64, ticks)");
    }
    int attack = static_cast<int>(adsr[0]);
    int decay = static_cast<int>(adsr[1]);
    int level = std::min(64, static_cast<int>(adsr[2]));
    int release = std::max(1, static_cast<int>(adsr[3]));
    Envelope envelope;
    envelope.points.emplace_back(0, attack > 0 ? 0 : 64);
    if (attack > 0) {
        envelope.points.emplace_back(attack, 64);
    }
    if (decay > 0) {
        envelope.points.emplace_back(attack + decay, level);
    } else {
        envelope.points.back().second = attack > 0 ? 64 : level;
        if (attack > 0 && level != 64) {
            envelope.points.emplace_back(attack + 1, level);
        }
    }
    envelope.sustain = static_cast<int>(envelope.points.size()) - 1;
    envelope.points.emplace_back(envelope.points.back().first + release, 0);
    return envelope;
}

Instrument BuildInstrument(const std::string& name, Params& p, uint32_t seed) {
    Instrument inst;
    inst.name = name;
    std::string type = p.Text("type", "");
    if (type.empty()) {
        Fail(p.Line(), "instrument '" + name + "' needs type=");
    }
    if (type == "none") {
        inst.empty = true;
        p.Finish("type=none");
        return inst;
    }
    bool pitched = true;
    if (type == "pulse" || IsShape(type)) {
        inst.wave = SynthOscillator(p, type);
    } else if (type == "organ") {
        inst.wave = SynthOrgan(p);
    } else if (type == "fm") {
        inst.wave = SynthFm(p);
    } else if (type == "pluck") {
        inst.wave = SynthPluck(p, seed);
    } else if (type == "pad") {
        inst.wave = SynthPad(p, seed);
    } else {
        pitched = false;
        if (type == "kick") {
            inst.wave = SynthKick(p, seed);
        } else if (type == "snare") {
            inst.wave = SynthSnare(p, seed);
        } else if (type == "hat") {
            inst.wave = SynthHat(p, seed);
        } else if (type == "noise") {
            inst.wave = SynthNoise(p, seed);
        } else {
            Fail(p.Line(), "unknown instrument type '" + type + "'");
        }
    }
    Normalise(inst.wave.pcm);
    if (p.Has("loop")) {
        std::string loop = p.Text("loop", "");
        if (loop == "none") {
            inst.wave.loopType = 0;
        } else if (loop == "forward" || loop == "pingpong") {
            inst.wave.loopType = loop == "forward" ? 1 : 2;
            if (inst.wave.loopLength == 0) {
                inst.wave.loopStart = 0;
                inst.wave.loopLength = inst.wave.pcm.size();
            }
        } else {
            Fail(p.Line(), "loop must be none, forward or pingpong");
        }
    }
    int bits = p.Integer("bits", 16, 8, 16);
    if (bits != 8 && bits != 16) {
        Fail(p.Line(), "bits must be 8 or 16");
    }
    inst.sixteenBit = bits == 16;
    // Finetune counts 1/128 semitone, so the pitch splits into a whole note and a remainder of -64..63.
    long total = std::lround(inst.wave.semitones * 128.0);
    long relative = static_cast<long>(std::floor((static_cast<double>(total) + 64.0) / 128.0));
    inst.relativeNote = static_cast<int>(relative);
    inst.fineTune = static_cast<int>(total - relative * 128);
    if (inst.relativeNote < -96 || inst.relativeNote > 95) {
        Fail(p.Line(), "sample pitch is outside what XM can tune");
    }
    inst.volume = p.Integer("vol", 64, 0, 64);
    inst.panning = p.Integer("pan", 128, 0, 255);
    inst.fadeout = p.Integer("fade", 0, 0, 4095);
    if (p.Has("env") && p.Has("adsr")) {
        Fail(p.Line(), "give either env= or adsr=, not both");
    }
    if (p.Has("env")) {
        inst.envelope = ParseEnvelopePoints(p.Text("env", ""), p.Line());
    } else if (p.Has("adsr") || pitched) {
        inst.envelope = EnvelopeFromAdsr(p.List("adsr", {0, 0, 64, 4}, 0, 4000), p.Line());
    }
    int points = static_cast<int>(inst.envelope.points.size());
    if (p.Has("sus")) {
        inst.envelope.sustain = p.Integer("sus", 0, 0, std::max(0, points - 1));
    }
    if (p.Has("envloop")) {
        std::vector<double> loop = p.List("envloop", {}, 0, std::max(0, points - 1));
        if (loop.size() != 2 || loop[0] > loop[1]) {
            Fail(p.Line(), "envloop needs first,last point indices");
        }
        inst.envelope.loopStart = static_cast<int>(loop[0]);
        inst.envelope.loopEnd = static_cast<int>(loop[1]);
    }
    if (p.Has("avib")) {
        std::vector<double> vib = p.List("avib", {}, 0, 255);
        if (vib.size() != 4 || vib[0] > 3 || vib[2] > 15 || vib[3] > 63) {
            Fail(p.Line(), "avib needs type(0..3),sweep,depth(0..15),rate(0..63)");
        }
        inst.vibratoType = static_cast<int>(vib[0]);
        inst.vibratoSweep = static_cast<int>(vib[1]);
        inst.vibratoDepth = static_cast<int>(vib[2]);
        inst.vibratoRate = static_cast<int>(vib[3]);
    }
    p.Finish("type=" + type);
    return inst;
}

// ---------------------------------------------------------------- reader

struct SeqItem {
    enum class Kind { Note, Off, Hold };
    Kind kind = Kind::Hold;
    int note = 0;
    int length = 1;
    int volume = -1;
    int effect = -1;
    int param = 0;
    bool vibrato = false;
    int porta = -1;
    int slide = -1;
    int line = 0;
};

struct ChordItem {
    bool rest = false;
    Chord chord;
    int length = 1;
};

struct DrumKey {
    int instrument = 0;
    int note = 0;
    int volume = -1;
    int effect = -1;
    int param = 0;
};

struct Phrase {
    std::vector<std::string> tokens;
    int line = 0;
};

class SongReader {
public:
    explicit SongReader(const std::vector<std::string>& lines) : lines_(lines) {}

    Song Read() {
        for (size_t i = 0; i < lines_.size(); ++i) {
            std::string text = StripComment(lines_[i]);
            int line = static_cast<int>(i) + 1;
            // A trailing backslash lets long definitions span lines.
            while (!Trim(text).empty() && Trim(text).back() == '\\' && i + 1 < lines_.size()) {
                text = Trim(text);
                text.pop_back();
                text += " " + StripComment(lines_[++i]);
            }
            if (Trim(text).empty()) {
                continue;
            }
            if (gridChannels_.empty()) {
                ReadLine(Trim(text), line);
            } else {
                ReadGridRow(Trim(text), line);
            }
        }
        if (pattern_ != nullptr) {
            Fail(static_cast<int>(lines_.size()), "pattern '" + pattern_->name + "' is missing 'end'");
        }
        Validate();
        return song_;
    }

private:
    void ReadLine(const std::string& text, int line) {
        std::vector<std::string> words = SplitWords(text);
        const std::string& keyword = words[0];
        std::string rest = Trim(text.substr(keyword.size()));
        if (pattern_ != nullptr) {
            ReadPatternLine(keyword, words, text, line);
        } else if (keyword == "title") {
            if (rest.empty() || rest.size() > 20) {
                Fail(line, "title must be 1..20 characters");
            }
            song_.title = rest;
        } else if (keyword == "composer") {
            song_.composer = rest;
        } else if (keyword == "speed") {
            song_.speed = ParseInt(Single(words, line), 1, 31, line, "speed");
        } else if (keyword == "bpm") {
            song_.bpm = ParseInt(Single(words, line), 32, 255, line, "bpm");
        } else if (keyword == "channels") {
            if (!song_.patterns.empty()) {
                Fail(line, "channels must be set before the first pattern");
            }
            song_.channels = ParseInt(Single(words, line), 2, 32, line, "channels");
            if (song_.channels % 2 != 0) {
                Fail(line, "channels must be even");
            }
        } else if (keyword == "gain") {
            song_.gainDb = ParseNumber(Single(words, line), -48.0, 0.0, line, "gain (dB)");
        } else if (keyword == "restart") {
            song_.restart = ParseInt(Single(words, line), 0, 255, line, "restart");
            song_.restartLine = line;
        } else if (keyword == "order") {
            for (size_t i = 1; i < words.size(); ++i) {
                song_.order.emplace_back(words[i], line);
            }
        } else if (keyword == "instrument") {
            ReadInstrument(words, line);
        } else if (keyword == "phrase") {
            ReadPhrase(text, line);
        } else if (keyword == "key") {
            ReadDrumKey(words, line);
        } else if (keyword == "pattern") {
            BeginPattern(words, line);
        } else {
            Fail(line, "unknown keyword '" + keyword + "'");
        }
    }

    static const std::string& Single(const std::vector<std::string>& words, int line) {
        if (words.size() != 2) {
            Fail(line, "'" + words[0] + "' takes one value");
        }
        return words[1];
    }

    void ReadInstrument(const std::vector<std::string>& words, int line) {
        if (words.size() < 3) {
            Fail(line, "instrument needs a name and type=...");
        }
        const std::string& name = words[1];
        if (name.size() > 22 || name.find('=') != std::string::npos || IsHexText(name)) {
            Fail(line, "instrument name '" + name + "' must be up to 22 characters, not hex, without '='");
        }
        if (song_.instrumentIndex.count(name) != 0) {
            Fail(line, "instrument '" + name + "' defined twice");
        }
        if (song_.instruments.size() >= 128) {
            Fail(line, "at most 128 instruments");
        }
        Params params(words, 2, line);
        uint32_t seed = 0x1234567u + 0x9E3779B9u * static_cast<uint32_t>(song_.instruments.size() + 1);
        seed = static_cast<uint32_t>(params.Integer("seed", static_cast<int>(seed & 0x7FFFFFFF), 1, 0x7FFFFFFF));
        song_.instrumentIndex[name] = static_cast<int>(song_.instruments.size()) + 1;
        song_.instruments.push_back(BuildInstrument(name, params, seed));
    }

    void ReadPhrase(const std::string& text, int line) {
        size_t colon = text.find(':');
        std::vector<std::string> head = SplitWords(text.substr(0, colon));
        if (colon == std::string::npos || head.size() != 2) {
            Fail(line, "phrase needs: phrase NAME : notes...");
        }
        if (phrases_.count(head[1]) != 0) {
            Fail(line, "phrase '" + head[1] + "' defined twice");
        }
        phrases_[head[1]] = Phrase{SplitWords(text.substr(colon + 1)), line};
    }

    void ReadDrumKey(const std::vector<std::string>& words, int line) {
        if (words.size() < 4 || words.size() > 6 || words[1].size() != 1) {
            Fail(line, "key needs: key CHAR INSTRUMENT NOTE [VOLUME] [EFFECT]");
        }
        char c = words[1][0];
        if (c == '.' || c == ':') {
            Fail(line, "'" + words[1] + "' is reserved in beats");
        }
        DrumKey key;
        key.instrument = InstrumentNumber(words[2], line);
        key.note = ParseNote(words[3], line);
        if (words.size() > 4) {
            key.volume = ParseHex(words[4], 0, 64, line, "volume");
        }
        if (words.size() > 5 && !TryParseEffect(words[5], key.effect, key.param)) {
            Fail(line, "bad effect '" + words[5] + "'");
        }
        keys_[c] = key;
    }

    int InstrumentNumber(const std::string& name, int line) const {
        auto found = song_.instrumentIndex.find(name);
        if (found != song_.instrumentIndex.end()) {
            return found->second;
        }
        if (IsHexText(name) && name.size() == 2) {
            int number = static_cast<int>(std::strtol(name.c_str(), nullptr, 16));
            if (number >= 1 && number <= static_cast<int>(song_.instruments.size())) {
                return number;
            }
        }
        Fail(line, "undefined instrument '" + name + "'");
    }

    void BeginPattern(const std::vector<std::string>& words, int line) {
        if (song_.channels == 0) {
            Fail(line, "set channels before the first pattern");
        }
        if (words.size() < 3 || words.size() > 4) {
            Fail(line, "pattern needs: pattern NAME ROWS [from=OTHER]");
        }
        if (song_.patternIndex.count(words[1]) != 0) {
            Fail(line, "pattern '" + words[1] + "' defined twice");
        }
        if (song_.patterns.size() >= 256) {
            Fail(line, "at most 256 patterns");
        }
        Pattern pattern;
        pattern.name = words[1];
        pattern.rows = ParseInt(words[2], 1, 256, line, "rows");
        pattern.cells.assign(static_cast<size_t>(pattern.rows * song_.channels), Cell{});
        if (words.size() == 4) {
            Params params(words, 3, line);
            std::string source = params.Text("from", "");
            params.Finish("pattern");
            auto found = song_.patternIndex.find(source);
            if (found == song_.patternIndex.end()) {
                Fail(line, "undefined pattern '" + source + "'");
            }
            const Pattern& other = song_.patterns[static_cast<size_t>(found->second)];
            if (other.rows != pattern.rows) {
                Fail(line, "pattern '" + source + "' has " + std::to_string(other.rows) + " rows, not " + words[2]);
            }
            pattern.cells = other.cells;
        }
        pattern.cursor.assign(static_cast<size_t>(song_.channels), 0);
        song_.patternIndex[pattern.name] = static_cast<int>(song_.patterns.size());
        song_.patterns.push_back(pattern);
        pattern_ = &song_.patterns.back();
    }

    int Channel(const std::string& text, int line) const {
        return ParseInt(text, 1, song_.channels, line, "channel") - 1;
    }

    std::vector<int> ChannelList(const std::string& text, int line) const {
        std::vector<int> channels;
        for (const std::string& part : SplitOn(text, ',')) {
            channels.push_back(Channel(part, line));
        }
        return channels;
    }

    Cell& At(int row, int channel, int line) {
        if (row >= pattern_->rows) {
            Fail(line, "writes past the end of pattern '" + pattern_->name + "' (row " + std::to_string(row) + " of " +
                           std::to_string(pattern_->rows) + ")");
        }
        return pattern_->cells[static_cast<size_t>(row * song_.channels + channel)];
    }

    int& Cursor(int channel) { return pattern_->cursor[static_cast<size_t>(channel)]; }

    void ReadPatternLine(const std::string& keyword, const std::vector<std::string>& words, const std::string& text,
                         int line) {
        if (keyword == "end") {
            if (words.size() != 1) {
                Fail(line, "'end' takes no values");
            }
            pattern_ = nullptr;
            return;
        }
        if (keyword == "clear") {
            for (int channel : ChannelList(Single(words, line), line)) {
                for (int row = 0; row < pattern_->rows; ++row) {
                    At(row, channel, line) = Cell{};
                }
                Cursor(channel) = 0;
            }
            return;
        }
        if (keyword == "fx") {
            if (words.size() != 4) {
                Fail(line, "fx needs: fx CHANNEL ROW EFFECT");
            }
            Cell& cell = At(ParseInt(words[2], 0, 255, line, "row"), Channel(words[1], line), line);
            if (!TryParseEffect(words[3], cell.effect, cell.param)) {
                Fail(line, "bad effect '" + words[3] + "'");
            }
            return;
        }
        if (keyword == "grid") {
            if (words.size() < 2) {
                Fail(line, "grid needs: grid CHANNELS [at=ROW]");
            }
            gridChannels_ = ChannelList(words[1], line);
            Params params(words, 2, line);
            gridRow_ = params.Integer("at", Cursor(gridChannels_[0]), 0, 255);
            params.Finish("grid");
            return;
        }
        size_t colon = text.find(':');
        if (colon == std::string::npos) {
            Fail(line, keyword == "seq" || keyword == "beat" || keyword == "arp" || keyword == "bass" ||
                               keyword == "pad" || keyword == "broken"
                           ? "'" + keyword + "' needs a ':' before its notes"
                           : "unknown keyword '" + keyword + "' in pattern");
        }
        std::vector<std::string> head = SplitWords(text.substr(0, colon));
        std::string body = text.substr(colon + 1);
        if (keyword == "beat") {
            ReadBeat(head, body, line);
        } else if (keyword == "seq" || keyword == "arp" || keyword == "bass" || keyword == "pad" ||
                   keyword == "broken") {
            if (head.size() < 3) {
                Fail(line, keyword + " needs a channel and an instrument");
            }
            int instrument = InstrumentNumber(head[2], line);
            Params params(head, 3, line);
            if (keyword == "seq") {
                ReadSeq(Channel(head[1], line), instrument, params, SplitWords(body));
            } else {
                ReadChords(keyword, ChannelList(head[1], line), instrument, params, SplitWords(body));
            }
        } else {
            Fail(line, "unknown keyword '" + keyword + "' in pattern");
        }
    }

    void ReadBeat(const std::vector<std::string>& head, const std::string& body, int line) {
        if (head.size() < 2) {
            Fail(line, "beat needs a channel");
        }
        int channel = Channel(head[1], line);
        Params params(head, 2, line);
        int row = params.Integer("at", Cursor(channel), 0, 255);
        params.Finish("beat");
        for (char c : ExpandBeat(body, line, 0)) {
            Cell& cell = At(row++, channel, line);
            cell = Cell{};
            if (c == '.') {
                continue;
            }
            auto found = keys_.find(c);
            if (found == keys_.end()) {
                Fail(line, std::string("no drum key '") + c + "'");
            }
            cell.note = found->second.note + 1;
            cell.instrument = found->second.instrument;
            cell.volume = found->second.volume;
            cell.effect = found->second.effect;
            cell.param = found->second.param;
        }
        Cursor(channel) = row;
    }

    std::string ExpandBeat(const std::string& body, int line, int depth) const {
        if (depth > 8) {
            Fail(line, "phrases nest too deeply");
        }
        std::string steps;
        for (const std::string& word : SplitWords(body)) {
            if (word[0] != '*') {
                steps += word;
                continue;
            }
            auto found = phrases_.find(word.substr(1));
            if (found == phrases_.end()) {
                Fail(line, "undefined phrase '" + word.substr(1) + "'");
            }
            std::string inner;
            for (const std::string& token : found->second.tokens) {
                inner += token + " ";
            }
            steps += ExpandBeat(inner, found->second.line, depth + 1);
        }
        return steps;
    }

    void ExpandTokens(const std::vector<std::string>& tokens, int line, int transpose, int defaultLength, int depth,
                      std::vector<SeqItem>& out) const {
        if (depth > 8) {
            Fail(line, "phrases nest too deeply");
        }
        for (const std::string& token : tokens) {
            if (token[0] == '*') {
                size_t sign = token.find_first_of("+-", 1);
                std::string name = token.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
                int shift = sign == std::string::npos ? 0 : ParseInt(token.substr(sign), -48, 48, line, "transpose");
                auto found = phrases_.find(name);
                if (found == phrases_.end()) {
                    Fail(line, "undefined phrase '" + name + "'");
                }
                ExpandTokens(found->second.tokens, found->second.line, transpose + shift, defaultLength, depth + 1,
                             out);
                continue;
            }
            out.push_back(ParseSeqToken(token, line, transpose, defaultLength));
        }
    }

    static SeqItem ParseSeqToken(const std::string& token, int line, int transpose, int defaultLength) {
        static const std::string kModifiers = ":v!~^>";
        SeqItem item;
        item.line = line;
        item.length = defaultLength;
        size_t headEnd = token.find_first_of(kModifiers);
        std::string head = token.substr(0, headEnd);
        if (head == "r") {
            item.kind = SeqItem::Kind::Off;
        } else if (head == "-") {
            item.kind = SeqItem::Kind::Hold;
        } else {
            item.kind = SeqItem::Kind::Note;
            item.note = ParseNote(head, line) + transpose;
            if (item.note < 0 || item.note > kMaxNote) {
                Fail(line, "'" + token + "' transposed out of range");
            }
        }
        size_t pos = head.size();
        auto take = [&](size_t count) {
            if (pos + count > token.size()) {
                Fail(line, "incomplete modifier in '" + token + "'");
            }
            std::string value = token.substr(pos, count);
            pos += count;
            return value;
        };
        while (pos < token.size()) {
            char modifier = token[pos++];
            if (modifier == ':') {
                size_t end = token.find_first_of(kModifiers, pos);
                item.length = ParseInt(token.substr(pos, end == std::string::npos ? std::string::npos : end - pos), 1,
                                       256, line, "length");
                pos = end == std::string::npos ? token.size() : end;
            } else if (modifier == 'v') {
                item.volume = ParseHex(take(2), 0, 64, line, "volume");
            } else if (modifier == '!') {
                std::string effect = take(3);
                if (!TryParseEffect(effect, item.effect, item.param)) {
                    Fail(line, "bad effect '" + effect + "'");
                }
            } else if (modifier == '~') {
                item.vibrato = true;
            } else if (modifier == '^') {
                item.porta = ParseHex(take(2), 1, 255, line, "portamento speed");
            } else if (modifier == '>') {
                item.slide = ParseHex(take(1), 1, 15, line, "slide");
            } else {
                Fail(line, "bad modifier in '" + token + "'");
            }
        }
        if (item.kind != SeqItem::Kind::Note && (item.vibrato || item.porta >= 0 || item.slide >= 0)) {
            Fail(line, "~ ^ > only apply to notes, not '" + token + "'");
        }
        if (item.porta >= 0 && item.effect >= 0) {
            Fail(line, "a note can't carry both ^ and ! in '" + token + "'");
        }
        return item;
    }

    void ReadSeq(int channel, int instrument, Params& params, const std::vector<std::string>& tokens) {
        int line = params.Line();
        int row = params.Integer("at", Cursor(channel), 0, 255);
        int length = params.Integer("len", 1, 1, 256);
        int volume = params.Hex("vol", -1, 0, 64);
        int transpose = params.Integer("tr", 0, -48, 48);
        int vibrato = params.Hex("vib", 0x44, 1, 255);
        // An echo starts late and lets its tail fall off the end of the pattern.
        int echo = params.Integer("echo", 0, 0, 255);
        row += echo;
        params.Finish("seq");
        std::vector<SeqItem> items;
        ExpandTokens(tokens, line, transpose, length, 0, items);
        for (const SeqItem& item : items) {
            for (int offset = 0; offset < item.length; ++offset) {
                if (echo > 0 && row + offset >= pattern_->rows) {
                    break;
                }
                Cell& cell = At(row + offset, channel, item.line);
                cell = Cell{};
                if (offset == 0) {
                    if (item.kind == SeqItem::Kind::Note) {
                        cell.note = item.note + 1;
                        // A glide keeps the playing volume, so it carries no instrument.
                        cell.instrument = item.porta >= 0 ? 0 : instrument;
                        cell.volume = item.volume >= 0 ? item.volume : volume;
                        if (item.porta >= 0) {
                            cell.effect = 3;
                            cell.param = item.porta;
                        }
                    } else if (item.kind == SeqItem::Kind::Off) {
                        cell.note = kKeyOff;
                    }
                    if (item.effect >= 0) {
                        cell.effect = item.effect;
                        cell.param = item.param;
                    }
                    continue;
                }
                if (item.kind != SeqItem::Kind::Note) {
                    continue;
                }
                if (item.vibrato && item.slide >= 0) {
                    cell.effect = offset == 1 ? 10 : offset == 2 ? 4 : 6;
                    cell.param = offset == 2 ? vibrato : item.slide;
                } else if (item.vibrato && offset >= 2) {
                    cell.effect = 4;
                    cell.param = vibrato;
                } else if (item.slide >= 0) {
                    cell.effect = 10;
                    cell.param = item.slide;
                } else if (item.porta >= 0) {
                    cell.effect = 3;
                    cell.param = 0;
                }
            }
            row += item.length;
        }
        Cursor(channel) = std::min(row, pattern_->rows);
    }

    std::vector<ChordItem> ParseChordList(const std::vector<std::string>& tokens, int defaultLength, int line) const {
        std::vector<ChordItem> items;
        for (const std::string& token : tokens) {
            ChordItem item;
            item.length = defaultLength;
            size_t colon = token.find(':');
            std::string name = token.substr(0, colon);
            if (colon != std::string::npos) {
                item.length = ParseInt(token.substr(colon + 1), 1, 256, line, "length");
            }
            if (name == "r") {
                item.rest = true;
            } else if (!TryParseChord(name, item.chord)) {
                Fail(line, "bad chord name '" + name + "'");
            }
            items.push_back(item);
        }
        return items;
    }

    static std::vector<int> VoiceChord(const Chord& chord, size_t voices, int center,
                                       const std::vector<int>& previous) {
        std::vector<int> tones = chord.intervals;
        while (tones.size() > voices) {
            // Fifths add least colour, roots are carried by the bass.
            auto fifth = std::find(tones.begin(), tones.end(), 7);
            tones.erase(fifth != tones.end() ? fifth : tones.begin());
        }
        for (size_t i = 0; tones.size() < voices; ++i) {
            tones.push_back(tones[i] + 12);
        }
        std::vector<int> classes;
        for (int tone : tones) {
            classes.push_back((chord.root + tone) % 12);
        }
        std::vector<int> best;
        double bestScore = 1e9;
        for (size_t rotation = 0; rotation < voices; ++rotation) {
            for (int low = center - 18; low <= center + 6; ++low) {
                if (low < 0 || low % 12 != classes[rotation]) {
                    continue;
                }
                std::vector<int> voicing{low};
                for (size_t i = 1; i < voices; ++i) {
                    int pitch = voicing.back() + 1;
                    while (pitch % 12 != classes[(rotation + i) % voices]) {
                        ++pitch;
                    }
                    voicing.push_back(pitch);
                }
                if (voicing.back() > kMaxNote) {
                    continue;
                }
                double mean = 0.0;
                double motion = 0.0;
                for (size_t i = 0; i < voices; ++i) {
                    mean += voicing[i];
                    motion += previous.empty() ? 0.0 : std::abs(voicing[i] - previous[i]);
                }
                mean /= static_cast<double>(voices);
                double score = motion + (previous.empty() ? 1.0 : 0.25) * std::fabs(mean - center);
                if (score < bestScore) {
                    bestScore = score;
                    best = voicing;
                }
            }
        }
        return best;
    }

    void ReadChords(const std::string& mode, const std::vector<int>& channels, int instrument, Params& params,
                    const std::vector<std::string>& tokens) {
        int line = params.Line();
        if (mode != "pad" && channels.size() != 1) {
            Fail(line, mode + " plays on one channel");
        }
        bool bass = mode == "bass";
        int row = params.Integer("at", Cursor(channels[0]), 0, 255);
        int octave = params.Integer("oct", bass ? 2 : 4, 0, 7);
        int length = params.Integer("len", 16, 1, 256);
        int volume = params.Hex("vol", 0x40, 0, 64);
        std::string rhythm = params.Text("rhythm", bass ? "R" : "X");
        std::string direction = mode == "broken" ? params.Text("order", "up") : "up";
        params.Finish(mode);
        if (direction != "up" && direction != "down" && direction != "updown") {
            Fail(line, "order must be up, down or updown");
        }
        const std::string allowed = bass ? "roftslROFTSL=.-" : "xX=.-";
        if (rhythm.empty() || rhythm.find_first_not_of(allowed) != std::string::npos) {
            Fail(line, "rhythm for " + mode + " may only use '" + allowed + "'");
        }
        std::vector<int> previous;
        for (const ChordItem& item : ParseChordList(tokens, length, line)) {
            std::vector<int> voicing;
            if (!item.rest && mode == "pad") {
                voicing = VoiceChord(item.chord, channels.size(), octave * 12 + 7, previous);
                previous = voicing;
            }
            std::vector<int> steps = item.rest ? std::vector<int>{} : BrokenSteps(item.chord, direction);
            size_t stepIndex = 0;
            bool sounding = false;
            for (int offset = 0; offset < item.length; ++offset) {
                char step = item.rest ? (offset == 0 ? '=' : '.') : rhythm[static_cast<size_t>(offset) % rhythm.size()];
                for (size_t v = 0; v < channels.size(); ++v) {
                    Cell& cell = At(row + offset, channels[v], line);
                    cell = Cell{};
                    if (step == '=') {
                        cell.note = kKeyOff;
                        sounding = false;
                        continue;
                    }
                    bool trigger = step != '.' && step != '-';
                    if (trigger) {
                        bool accent = std::isupper(static_cast<unsigned char>(step)) != 0;
                        cell.instrument = instrument;
                        cell.volume = accent ? volume : volume * 3 / 4;
                        if (mode == "pad") {
                            cell.note = voicing[v] + 1;
                        } else if (mode == "arp") {
                            cell.note = item.chord.root + 12 * octave + 1;
                        } else if (mode == "broken") {
                            cell.note = item.chord.root + 12 * octave + steps[stepIndex++ % steps.size()] + 1;
                            if (cell.note > kMaxNote + 1) {
                                Fail(line, "broken chord note out of range; change oct=");
                            }
                        } else {
                            cell.note = BassNote(item.chord, octave, static_cast<char>(std::tolower(step)), line) + 1;
                        }
                        sounding = true;
                    }
                    if (mode == "arp" && sounding) {
                        auto upper = [&](size_t i) {
                            int interval = i < item.chord.intervals.size() ? item.chord.intervals[i] : 12;
                            return interval > 15 ? interval - 12 : interval;
                        };
                        cell.effect = 0;
                        cell.param = upper(1) * 16 + upper(2);
                    }
                }
            }
            row += item.length;
        }
        for (int channel : channels) {
            Cursor(channel) = row;
        }
    }

    static std::vector<int> BrokenSteps(const Chord& chord, const std::string& direction) {
        std::vector<int> up = chord.intervals;
        if (up.back() < 12) {
            up.push_back(12);
        }
        if (direction == "up") {
            return up;
        }
        std::vector<int> down(up.rbegin(), up.rend());
        if (direction == "down") {
            return down;
        }
        up.insert(up.end(), down.begin() + 1, down.end() - 1);
        return up;
    }

    static int BassNote(const Chord& chord, int octave, char step, int line) {
        int root = chord.root + 12 * octave;
        int bass = chord.bass + 12 * octave;
        const std::vector<int>& tones = chord.intervals;
        int fifth = tones.size() > 2 ? tones[2] : 7;
        int note = bass;
        switch (step) {
            case 'o': note = bass + 12; break;
            case 'f': note = root + fifth; break;
            case 'l': note = root + fifth - 12; break;
            case 't': note = root + tones[1]; break;
            case 's': note = root + (tones.size() > 3 ? tones[3] : 12); break;
            default: break;
        }
        if (note < 0 || note > kMaxNote) {
            Fail(line, "bass note out of range; change oct=");
        }
        return note;
    }

    void ReadGridRow(const std::string& text, int line) {
        if (text == "end") {
            for (int channel : gridChannels_) {
                Cursor(channel) = gridRow_;
            }
            gridChannels_.clear();
            return;
        }
        std::vector<std::string> cells = SplitOn(text, '|');
        if (cells.size() != gridChannels_.size()) {
            Fail(line, "expected " + std::to_string(gridChannels_.size()) + " cells separated by '|', got " +
                           std::to_string(cells.size()));
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            std::vector<std::string> fields = SplitWords(cells[i]);
            if (fields.size() != 4) {
                Fail(line, "wrong number of columns: a cell is NOTE INSTRUMENT VOLUME EFFECT, got " +
                               std::to_string(fields.size()) + " columns");
            }
            Cell cell;
            if (fields[0] == "===") {
                cell.note = kKeyOff;
            } else if (fields[0] != "---" && fields[0] != "...") {
                cell.note = ParseNote(fields[0], line) + 1;
            }
            if (fields[1] != "..") {
                cell.instrument = InstrumentNumber(fields[1], line);
            }
            if (fields[2] != "..") {
                cell.volume = ParseHex(fields[2], 0, 64, line, "volume");
            }
            if (fields[3] != "..." && !TryParseEffect(fields[3], cell.effect, cell.param)) {
                Fail(line, "bad effect '" + fields[3] + "'");
            }
            At(gridRow_, gridChannels_[i], line) = cell;
        }
        ++gridRow_;
    }

    void Validate() {
        int last = static_cast<int>(lines_.size());
        if (song_.title.empty()) {
            Fail(last, "song needs a title");
        }
        if (song_.order.empty()) {
            Fail(last, "song needs an order list");
        }
        if (song_.order.size() > 256) {
            Fail(song_.order[256].second, "order list is longer than 256 entries");
        }
        for (const auto& entry : song_.order) {
            if (song_.patternIndex.count(entry.first) == 0) {
                Fail(entry.second, "undefined pattern '" + entry.first + "'");
            }
        }
        if (song_.restart >= static_cast<int>(song_.order.size())) {
            Fail(song_.restartLine, "restart must point inside the order list");
        }
    }

    const std::vector<std::string>& lines_;
    Song song_;
    Pattern* pattern_ = nullptr;
    std::map<std::string, Phrase> phrases_;
    std::map<char, DrumKey> keys_;
    std::vector<int> gridChannels_;
    int gridRow_ = 0;
};

// ---------------------------------------------------------------- XM writer

class ByteWriter {
public:
    void U8(int value) { bytes_.push_back(static_cast<uint8_t>(value & 0xFF)); }

    void U16(int value) {
        U8(value);
        U8(value >> 8);
    }

    void U32(size_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
        }
    }

    void Text(const std::string& text, size_t width, char pad) {
        for (size_t i = 0; i < width; ++i) {
            bytes_.push_back(static_cast<uint8_t>(i < text.size() ? text[i] : pad));
        }
    }

    void Append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> PackPattern(const Pattern& pattern, int channels) {
    ByteWriter packed;
    for (int row = 0; row < pattern.rows; ++row) {
        for (int channel = 0; channel < channels; ++channel) {
            const Cell& cell = pattern.cells[static_cast<size_t>(row * channels + channel)];
            int effect = cell.effect < 0 ? 0 : cell.effect;
            int param = cell.effect < 0 ? 0 : cell.param;
            int mask = 0x80;
            mask |= cell.note != 0 ? 0x01 : 0;
            mask |= cell.instrument != 0 ? 0x02 : 0;
            mask |= cell.volume >= 0 ? 0x04 : 0;
            mask |= effect != 0 ? 0x08 : 0;
            mask |= param != 0 ? 0x10 : 0;
            packed.U8(mask);
            if ((mask & 0x01) != 0) {
                packed.U8(cell.note);
            }
            if ((mask & 0x02) != 0) {
                packed.U8(cell.instrument);
            }
            if ((mask & 0x04) != 0) {
                packed.U8(0x10 + cell.volume);
            }
            if ((mask & 0x08) != 0) {
                packed.U8(effect);
            }
            if ((mask & 0x10) != 0) {
                packed.U8(param);
            }
        }
    }
    return packed.Bytes();
}

void WriteInstrument(ByteWriter& out, const Instrument& inst, double gain) {
    if (inst.empty) {
        out.U32(29);
        out.Text(inst.name, 22, '\0');
        out.U8(0);
        out.U16(0);
        return;
    }
    out.U32(263);
    out.Text(inst.name, 22, '\0');
    out.U8(0);
    out.U16(1);
    out.U32(40);
    out.Text("", 96, '\0');
    const Envelope& env = inst.envelope;
    for (size_t i = 0; i < 12; ++i) {
        out.U16(i < env.points.size() ? env.points[i].first : 0);
        out.U16(i < env.points.size() ? env.points[i].second : 0);
    }
    out.Text("", 48, '\0');
    out.U8(static_cast<int>(env.points.size()));
    out.U8(0);
    out.U8(std::max(0, env.sustain));
    out.U8(std::max(0, env.loopStart));
    out.U8(std::max(0, env.loopEnd));
    out.U8(0);
    out.U8(0);
    out.U8(0);
    int type = env.points.empty() ? 0 : 1;
    type |= !env.points.empty() && env.sustain >= 0 ? 2 : 0;
    type |= !env.points.empty() && env.loopStart >= 0 ? 4 : 0;
    out.U8(type);
    out.U8(0);
    out.U8(inst.vibratoType);
    out.U8(inst.vibratoSweep);
    out.U8(inst.vibratoDepth);
    out.U8(inst.vibratoRate);
    out.U16(inst.fadeout);
    out.Text("", 22, '\0');

    size_t width = inst.sixteenBit ? 2 : 1;
    const Wave& wave = inst.wave;
    bool looped = wave.loopType != 0 && wave.loopLength > 0;
    out.U32(wave.pcm.size() * width);
    out.U32(looped ? wave.loopStart * width : 0);
    out.U32(looped ? wave.loopLength * width : 0);
    out.U8(inst.volume);
    out.U8(inst.fineTune);
    out.U8((looped ? wave.loopType : 0) | (inst.sixteenBit ? 0x10 : 0));
    out.U8(inst.panning);
    out.U8(inst.relativeNote);
    out.U8(0);
    out.Text(inst.name, 22, '\0');

    // XM stores each sample as the difference from the previous one.
    int full = inst.sixteenBit ? 32767 : 127;
    int previous = 0;
    for (double value : wave.pcm) {
        int level = static_cast<int>(std::lround(value * gain * full));
        level = std::clamp(level, -full, full);
        int delta = level - previous;
        previous = level;
        if (inst.sixteenBit) {
            out.U16(delta);
        } else {
            out.U8(delta);
        }
    }
}

std::vector<uint8_t> WriteXm(const Song& song) {
    ByteWriter out;
    out.Text("Extended Module: ", 17, '\0');
    out.Text(song.title, 20, '\0');
    out.U8(0x1A);
    out.Text("xmc", 20, ' ');
    out.U16(0x0104);
    out.U32(276);
    out.U16(static_cast<int>(song.order.size()));
    out.U16(song.restart);
    out.U16(song.channels);
    out.U16(static_cast<int>(song.patterns.size()));
    out.U16(static_cast<int>(song.instruments.size()));
    out.U16(1);
    out.U16(song.speed);
    out.U16(song.bpm);
    for (size_t i = 0; i < 256; ++i) {
        out.U8(i < song.order.size() ? song.patternIndex.at(song.order[i].first) : 0);
    }
    for (const Pattern& pattern : song.patterns) {
        std::vector<uint8_t> packed = PackPattern(pattern, song.channels);
        out.U32(9);
        out.U8(0);
        out.U16(pattern.rows);
        out.U16(static_cast<int>(packed.size()));
        out.Append(packed);
    }
    double gain = std::pow(10.0, song.gainDb / 20.0);
    for (const Instrument& inst : song.instruments) {
        WriteInstrument(out, inst, gain);
    }
    return out.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: xmc SONG.song OUT.xm\n";
        return 2;
    }
    std::string sourcePath = argv[1];
    std::ifstream in(sourcePath);
    if (!in) {
        std::cerr << sourcePath << ": cannot open\n";
        return 1;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    std::vector<uint8_t> bytes;
    try {
        SongReader reader(lines);
        bytes = WriteXm(reader.Read());
    } catch (const SongError& error) {
        std::cerr << sourcePath << ":" << error.line << ": " << error.message << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
