// The four built-in tunes, whichever their source. Every module, a song built by xmc or one a musician made in
// a tracker, is valid XM that libxmp, as the program plays it, and libopenmpt both read, plays a minute or
// more without two seconds of silence, and plays as loud as the others at the gain the build gave it. A tune
// built from a song is held to the mix and to what a listener hears as the program renders it: three to five
// minutes that loop; loudness, its range, peak, stereo and the octaves at both ends within bounds; breaks
// below what follows; no note that hangs on or clashes with the chord after it; pad beds that hold; drum
// accents; long drums that ring out; and, in what the patterns play, held sounds that are not struck again row
// after row, notes that do not alias, drums at full bandwidth, leads that do not repeat themselves and the
// format's expression in use.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/layout.h"
#include "hearing.h"
#include "measure.h"
#include "platform/common/module_render.h"
#include "song_reader.h"
#include "text.h"
#include "xm_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps module bytes unchanged. A file that cannot be opened reads as an empty string,
// so it shows up in later checks, not here.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TunePath(int n) { return std::string(VORNALIS_GENERATED_DIR) + "/tune" + std::to_string(n) + ".xm"; }

std::string SongPath(int n) {
    return std::string(VORNALIS_SOURCE_DIR) + "/assets/music/tune" + std::to_string(n) + ".song";
}

// A built-in tune: its module, and the song it was built from unless it was made in a tracker.
struct Tune {
    int number = 0;
    std::string source;
    bool fromSong = false;
    Bytes bytes;
    XmModule module;
    Song song;
    double gain = 1.0;  // what the build measured the program should play it at
};

Tune LoadTune(int n) {
    Tune tune;
    tune.number = n;
    std::istringstream sources(ReadText(std::string(VORNALIS_GENERATED_DIR) + "/tune-sources.txt"));
    for (int i = 0; i < n; ++i) std::getline(sources, tune.source);
    tune.fromSong = tune.source.size() > 5 && tune.source.compare(tune.source.size() - 5, 5, ".song") == 0;
    const std::string text = ReadText(TunePath(n));
    tune.bytes.assign(text.begin(), text.end());
    tune.module = ReadXm(tune.bytes);
    if (tune.fromSong) tune.song = ReadSong(SplitLines(ReadText(tune.source)), Limits{});
    std::istringstream gains(ReadText(std::string(VORNALIS_GENERATED_DIR) + "/tune-gains.txt"));
    for (int i = 0; i < n; ++i) gains >> tune.gain;
    return tune;
}

// Each tune heard once through, at its own level (the gain is 1): rendering takes a second or two, and most
// checks listen to the same pass.
std::map<int, Hearing> HeardTunes;

const Hearing& HeardAsItIs(const Tune& tune) {
    auto found = HeardTunes.find(tune.number);
    if (found == HeardTunes.end()) found = HeardTunes.emplace(tune.number, Listen(tune.bytes)).first;
    return found->second;
}

// Seconds at the start of each order position as it first plays, and at the end of the pass.
std::vector<double> OrderStarts(const Hearing& hearing, int orders) {
    std::vector<double> starts(static_cast<std::size_t>(orders) + 1, hearing.Seconds());
    for (auto it = hearing.ticks.rbegin(); it != hearing.ticks.rend(); ++it)
        starts[static_cast<std::size_t>(it->order)] = static_cast<double>(it->frame) / RenderRate;
    return starts;
}

std::string Clock(double seconds) {
    const long tenths = std::lround(seconds * 10);
    char text[64];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

// Walks the rows in the order they play, through pattern breaks and jumps, until the song would loop.
template <class Visit>
void Walk(const XmModule& module, Visit&& visit) {
    std::set<int> started;
    int order = 0;
    int row = 0;
    // Counts rows played and does not restart with a pattern, so callers can measure distances
    // across pattern seams.
    long step = 0;
    while (order < module.orders) {
        // Only an order entered at row 0 is recorded; coming to one a second time means the song
        // has gone round.
        if (row == 0 && !started.insert(order).second) return;
        const XmPattern& pattern =
            module.patterns[static_cast<std::size_t>(module.order[static_cast<std::size_t>(order)])];
        // Covers both the normal end of a pattern and a break to a row the pattern does not have.
        if (row >= pattern.rows) {
            ++order;
            row = 0;
            continue;
        }
        // Channels are visited left to right before any move, so the whole row is seen first and
        // the rightmost jump or break wins.
        int jump = -1;
        int breakRow = -1;
        for (int channel = 0; channel < module.channels; ++channel) {
            const std::size_t at = static_cast<std::size_t>(row * module.channels + channel);
            const Cell& cell = pattern.cells[at];
            visit(order, row, step, channel, cell, pattern.volumeColumn[at]);
            if (cell.effect == 0x0B) jump = cell.param;
            // The parameter is read as two decimal digits: 0x12 means row 12, not 18.
            if (cell.effect == 0x0D) breakRow = (cell.param >> 4) * 10 + (cell.param & 15);
        }
        ++step;
        if (jump >= 0 || breakRow >= 0) {
            // A jump to the same or an earlier order is taken as the song's loop and ends the
            // walk; a jump forwards is followed, to the break row if the row also has one.
            if (jump >= 0 && jump <= order) return;
            order = jump >= 0 ? jump : order + 1;
            row = std::max(0, breakRow);
            continue;
        }
        ++row;
    }
}

// Leaves out 0, an empty cell, and the key-off value above 96.
bool IsStruck(const Cell& cell) { return cell.note >= 1 && cell.note <= 96; }

// Tone portamento, alone, with a volume slide, or in the volume column: the note is a target to
// bend to, and the sample is not restarted.
bool IsGlide(const Cell& cell, int volumeColumn) {
    return cell.effect == 3 || cell.effect == 5 || volumeColumn >= 0xF0;
}

std::vector<double> SignalOf(const XmSample& sample) {
    std::vector<double> signal(sample.data.begin(), sample.data.end());
    if (sample.loopType != 0 && sample.loopLength > 0) {
        // What lies after the loop end is never heard, so it is cut off. Repeating the loop fills
        // the longest analysis frame, which padding a short loop with zeros would not do
        // faithfully. Every loop type is unrolled forwards, and the loop must lie within the data.
        signal.resize(sample.loopStart + sample.loopLength);
        while (signal.size() < 32768) {
            signal.insert(signal.end(), sample.data.begin() + static_cast<std::ptrdiff_t>(sample.loopStart),
                          sample.data.begin() + static_cast<std::ptrdiff_t>(sample.loopStart + sample.loopLength));
        }
    }
    return signal;
}

// The rate a sample plays at for a pitch counted as XM notes (C-4 = 49).
double PlaybackRate(const XmSample& sample, double pitch) {
    // 8363 Hz is the format's rate for C-4 with no tuning. Twelve notes double it, so pitch 61
    // gives 16726 Hz; fineTune counts 128ths of a semitone.
    return 8363.0 * std::pow(2.0, (pitch - 49.0 + sample.relativeNote + sample.fineTune / 128.0) / 12.0);
}

bool IsDrum(const std::string& type) { return type == "kick" || type == "snare" || type == "hat" || type == "noise"; }

class BuiltInTune : public ::testing::TestWithParam<int> {
protected:
    // Runs before each test, so every one gets a freshly loaded tune and cannot affect the next.
    void SetUp() override { tune = LoadTune(GetParam()); }
    Tune tune;
};

TEST_P(BuiltInTune, IsAnXm104ModuleBothPlayersRead) {
    const Bytes& bytes = tune.bytes;
    const XmModule& module = tune.module;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "Extended Module: ");
    EXPECT_EQ(bytes[37], 0x1A);
    EXPECT_EQ(bytes[58] | bytes[59] << 8, 0x0104);
    EXPECT_TRUE(module.linearFrequencies);
    EXPECT_LE(bytes.size(), tune.fromSong ? Limits{}.moduleBytes : Limits{}.trackerModuleBytes);

    ModuleRender render;
    ASSERT_TRUE(render.Load(bytes.data(), bytes.size()));
    const ModuleFacts facts = render.Facts();
    EXPECT_EQ(facts.title, module.title);
    EXPECT_EQ(facts.orders, module.orders);
    EXPECT_EQ(facts.restart, module.restart);
    EXPECT_EQ(facts.channels, module.channels);
    EXPECT_EQ(facts.samples.size(), module.instruments.size());
    EXPECT_GE(facts.patterns, static_cast<int>(module.patterns.size())) << "libxmp may add a blank pattern";

    int error = 0;
    openmpt_module* other = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr,
                                                               nullptr, &error, nullptr, nullptr);
    ASSERT_NE(other, nullptr) << "libopenmpt error " << error;
    EXPECT_EQ(openmpt_module_get_num_orders(other), module.orders);
    EXPECT_EQ(openmpt_module_get_num_channels(other), module.channels);
    EXPECT_EQ(openmpt_module_get_num_patterns(other), static_cast<int>(module.patterns.size()));
    EXPECT_EQ(openmpt_module_get_num_instruments(other), static_cast<int>(module.instruments.size()));
    const double seconds = openmpt_module_get_duration_seconds(other);
    EXPECT_GE(seconds, tune.fromSong ? 180.0 : 60.0);
    if (tune.fromSong) {
        EXPECT_LE(seconds, 300.0);
    }
    openmpt_module_destroy(other);

    if (tune.fromSong) {
        EXPECT_EQ(module.title, tune.song.title);
        EXPECT_EQ(module.channels, tune.song.channels);
        EXPECT_EQ(module.order, tune.song.order);
        EXPECT_EQ(module.restart, tune.song.restart);
        EXPECT_EQ(module.instruments.size(), tune.song.instruments.size());
    }
}

TEST_P(BuiltInTune, SamplesDecodeAlikeInBothReaders) {
    ModuleRender render;
    ASSERT_TRUE(render.Load(tune.bytes.data(), tune.bytes.size()));
    const ModuleFacts facts = render.Facts();
    ASSERT_EQ(facts.samples.size(), tune.module.instruments.size());
    for (std::size_t i = 0; i < facts.samples.size(); ++i) {
        const std::vector<XmSample>& ours = tune.module.instruments[i].samples;
        ASSERT_EQ(facts.samples[i].size(), ours.size()) << "instrument " << i + 1;
        for (std::size_t s = 0; s < ours.size(); ++s) {
            EXPECT_EQ(facts.samples[i][s].sixteenBit, ours[s].sixteenBit) << "instrument " << i + 1;
            // Past a loop's end nothing is heard, and libxmp keeps its own copy of the loop's start there.
            const std::vector<int>& theirs = facts.samples[i][s].points;
            const std::size_t heard =
                ours[s].loopType != 0 ? ours[s].loopStart + ours[s].loopLength : ours[s].data.size();
            ASSERT_EQ(theirs.size(), ours[s].data.size()) << "instrument " << i + 1;
            EXPECT_TRUE(std::equal(ours[s].data.begin(), ours[s].data.begin() + static_cast<std::ptrdiff_t>(heard),
                                   theirs.begin()))
                << "instrument " << i + 1;
        }
    }
}

// The longest stretch of silence: 100 ms steps, both channels, under -60 dB of full scale.
double LongestSilence(const Pcm& pcm) {
    const std::size_t step = static_cast<std::size_t>(RenderRate / 10) * 2;
    double longest = 0.0;
    double run = 0.0;
    for (std::size_t start = 0; start + step <= pcm.size(); start += step) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + step; ++i) sum += (pcm[i] / 32768.0) * (pcm[i] / 32768.0);
        run = 10 * std::log10(sum / static_cast<double>(step) + 1e-30) < -60.0 ? run + 0.1 : 0.0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST_P(BuiltInTune, PlaysAMinuteOrMoreWithoutTwoSecondsOfSilence) {
    const Hearing& heard = HeardAsItIs(tune);
    EXPECT_GE(heard.Seconds(), 60.0);
    EXPECT_LE(LongestSilence(heard.pcm), 2.0) << "seconds of silence";
}

TEST_P(BuiltInTune, PlaysThreeToFiveMinutesWithoutSilenceOrClippingThenLoops) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is held only to what every module must be";
    const Hearing& pass = HeardAsItIs(tune);
    long clipped = 0;
    double quietestDb = 0.0;
    const std::size_t window = static_cast<std::size_t>(4 * RenderRate) * 2;
    for (std::size_t start = 0; start + window <= pass.pcm.size(); start += window) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            const double s = pass.pcm[i] / 32768.0;
            sum += s * s;
            clipped += pass.pcm[i] >= 32767 || pass.pcm[i] <= -32768;
        }
        quietestDb = std::min(quietestDb, 10 * std::log10(sum / static_cast<double>(window)));
    }
    EXPECT_GE(pass.Seconds(), 180.0);
    EXPECT_LE(pass.Seconds(), 300.0);
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(quietestDb, -45.0) << "no four seconds are near silence";
    EXPECT_EQ(pass.loopsTo, tune.module.restart) << "the loop goes back to the restart position";
}

TEST_P(BuiltInTune, LoudnessPeakStereoAndLowEndWithinTheMixsBounds) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker keeps its own mix";
    const Pcm& pcm = HeardAsItIs(tune).pcm;
    const double lufs = IntegratedLoudness(pcm, RenderRate);
    const double peak = TruePeakDb(pcm);
    const double correlation = Correlation(pcm);
    const double low = ShareBelow(pcm, RenderRate, 250.0);
    const int seconds = static_cast<int>(std::lround(HeardAsItIs(tune).Seconds()));
    std::printf(
        "tune %d | %zu bytes | %d channels | %zu patterns, %d orders | %d:%02d | %.2f LUFS | %.2f dBTP | "
        "correlation %.3f | %.1f %% below 250 Hz\n",
        tune.number, tune.bytes.size(), tune.module.channels, tune.module.patterns.size(), tune.module.orders,
        seconds / 60, seconds % 60, lufs, peak, correlation, 100 * low);
    EXPECT_NEAR(lufs, -16.0, 1.0) << "integrated loudness";
    EXPECT_LE(peak, -1.0) << "true peak";
    EXPECT_GE(correlation, 0.5) << "left and right";
    EXPECT_LE(correlation, 0.9) << "left and right";
    EXPECT_LT(low, 0.5) << "share of the energy below 250 Hz";
}

// An instrument whose note rings on: a slow attack (the envelope peaks later than a row), or a looped sample
// that the envelope holds at a quarter of its peak or more.
bool Rings(const XmInstrument& inst, int note, int speed) {
    // `note` must be a struck note, 1 to 96, as it indexes the keymap from zero; the instrument
    // needs a sample for the keymap to point to.
    if (inst.samples.empty()) return false;
    const XmSample& sample = inst.samples[static_cast<std::size_t>(inst.keymap[static_cast<std::size_t>(note - 1)])];
    const Envelope& env = inst.volumeEnvelope;
    if (!env.points.empty()) {
        int peak = 0;
        for (const auto& point : env.points) peak = std::max(peak, point.second);
        // Only the first point at the peak matters. Envelope positions are in ticks and `speed` is
        // ticks a row: at speed 6 a peak at tick 10 comes after the row has ended, and the note
        // rings whatever its sample's loop.
        for (const auto& point : env.points) {
            if (point.second == peak) {
                if (point.first > speed) return true;
                break;
            }
        }
    }
    if (sample.loopType == 0) return false;
    // With no envelope nothing lowers a looped sample, and a looping envelope never settles.
    if (env.points.empty() || env.loopStart >= 0) return true;
    // Without a sustain point the envelope holds its last level.
    const std::size_t held = env.sustain >= 0 && env.sustain < static_cast<int>(env.points.size())
                                 ? static_cast<std::size_t>(env.sustain)
                                 : env.points.size() - 1;
    int peak = 0;
    for (const auto& point : env.points) peak = std::max(peak, point.second);
    // Multiplying avoids the rounding of an integer division: against a peak of 64, a held level
    // of 16 rings and 15 does not.
    return 4 * env.points[held].second >= peak;
}

TEST_P(BuiltInTune, HeldSoundsAreNotStruckAgainRowAfterRow) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is its musician's own";
    const XmModule& module = tune.module;
    struct Channel {
        int instrument = 0;
        int note = 0;
        long struckAt = -10;
        int run = 0;  // rows in a row the note has been struck
    };
    std::vector<Channel> channels(static_cast<std::size_t>(module.channels));
    std::map<int, int> struck;
    std::map<int, int> again;
    Walk(module, [&](int, int, long step, int c, const Cell& cell, int volumeColumn) {
        Channel& channel = channels[static_cast<std::size_t>(c)];
        if (cell.instrument > 0) channel.instrument = cell.instrument;
        if (cell.note == KeyOff) channel.note = 0;
        if (!IsStruck(cell)) return;
        const bool restruck = cell.note == channel.note && step == channel.struckAt + 1;
        channel.run = restruck ? channel.run + 1 : 1;
        if (!IsGlide(cell, volumeColumn) && channel.instrument > 0 &&
            channel.instrument <= static_cast<int>(module.instruments.size()) &&
            Rings(module.instruments[static_cast<std::size_t>(channel.instrument - 1)], cell.note, module.speed)) {
            ++struck[channel.instrument];
            // Twice in a row may be a figure; a third time the sound is being restarted row after row.
            if (channel.run >= 3) ++again[channel.instrument];
        }
        channel.note = cell.note;
        channel.struckAt = step;
    });
    for (const auto& [instrument, count] : again) {
        ADD_FAILURE() << "tune " << tune.number << ": '"
                      << module.instruments[static_cast<std::size_t>(instrument - 1)].name << "' struck " << count
                      << " of " << struck[instrument] << " times on the note it was struck on in the two rows before";
    }
}

TEST_P(BuiltInTune, NoNoteAliases) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is its musician's own";
    const XmModule& module = tune.module;
    struct Channel {
        int instrument = 0;
        int sample = 0;
        double pitch = 0;
        int slide = 0;
    };
    std::vector<Channel> channels(static_cast<std::size_t>(module.channels));
    std::map<std::pair<int, int>, double> highest;  // instrument and sample: highest pitch heard
    int speed = module.speed;
    Walk(module, [&](int, int, long, int c, const Cell& cell, int volumeColumn) {
        Channel& channel = channels[static_cast<std::size_t>(c)];
        if (cell.effect == 0x0F && cell.param > 0 && cell.param < 0x20) speed = cell.param;
        if (cell.instrument > 0) channel.instrument = cell.instrument;
        if (channel.instrument < 1 || channel.instrument > static_cast<int>(module.instruments.size())) return;
        const XmInstrument& inst = module.instruments[static_cast<std::size_t>(channel.instrument - 1)];
        if (inst.samples.empty()) return;
        if (IsStruck(cell)) {
            if (!IsGlide(cell, volumeColumn)) channel.sample = inst.keymap[static_cast<std::size_t>(cell.note - 1)];
            channel.pitch = IsGlide(cell, volumeColumn) ? std::max(channel.pitch, double(cell.note)) : cell.note;
        }
        double top = channel.pitch;
        const int x = cell.param >> 4;
        const int y = cell.param & 15;
        switch (cell.effect) {
            case 0x00: top += std::max(x, y); break;
            case 0x01:
                channel.slide = cell.param > 0 ? cell.param : channel.slide;
                channel.pitch += channel.slide * 4.0 * (speed - 1) / 64.0;
                top = channel.pitch;
                break;
            case 0x02: channel.pitch -= (cell.param > 0 ? cell.param : channel.slide) * 4.0 * (speed - 1) / 64.0; break;
            case 0x04:
            case 0x06: top += y * 255.0 / 32.0 / 64.0; break;
            case 0x0E:
                if (x == 1) channel.pitch += y * 4.0 / 64.0;
                if (x == 2) channel.pitch -= y * 4.0 / 64.0;
                top = channel.pitch;
                break;
            default: break;
        }
        if (channel.pitch == 0) return;
        double& high = highest[{channel.instrument, channel.sample}];
        high = std::max(high, top);
    });
    for (const auto& [which, pitch] : highest) {
        const XmInstrument& inst = module.instruments[static_cast<std::size_t>(which.first - 1)];
        const XmSample& sample = inst.samples[static_cast<std::size_t>(which.second)];
        // What lies above this share of the sample's own rate passes the output's Nyquist at the top note.
        const double limit = RenderRate / 2.0 / PlaybackRate(sample, pitch);
        if (limit >= 0.5) continue;
        const double aliased = ShareAbove(SignalOf(sample), limit);
        EXPECT_LT(aliased, 1e-5) << "tune " << tune.number << ": '" << inst.name << "' at " << NoteName(int(pitch) - 1)
                                 << " folds back " << 10 * std::log10(aliased) << " dB of its energy";
    }
}

TEST_P(BuiltInTune, DrumsAreSixteenBitAtFullBandwidth) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker keeps its own samples";
    int drums = 0;
    for (std::size_t i = 0; i < tune.song.instruments.size(); ++i) {
        const std::string& type = tune.song.instruments[i].type;
        if (!IsDrum(type)) continue;
        ++drums;
        const XmSample& sample = tune.module.instruments[i].samples.at(0);
        const std::string name = tune.module.instruments[i].name;
        const double rate = PlaybackRate(sample, 49);
        EXPECT_TRUE(sample.sixteenBit) << name;
        EXPECT_NEAR(rate, 44100.0, 100.0) << name << ": every sample plays at the output's rate";
        const double high = ShareAbove(SignalOf(sample), 11000.0 / rate);
        if (type == "hat") {
            // Bright, but without the hiss at the top of the band that no listener wants.
            EXPECT_GT(high, 0.1) << name << ": share above 11 kHz";
            EXPECT_LT(ShareAbove(SignalOf(sample), 19500.0 / rate), 0.01) << name << ": share above 19.5 kHz";
        }
        if (type == "snare") {
            EXPECT_GT(high, 0.02) << name << ": share above 11 kHz";
        }
    }
    EXPECT_GT(drums, 0);
}

// A bar's notes as offsets in rows and steps from its first note: a repeat or a transposition of a bar
// reads the same.
using Figure = std::vector<std::pair<int, int>>;

TEST_P(BuiltInTune, LeadsRepeatAtMostHalfTheirBars) {
    const XmModule& module = tune.module;
    std::set<int> leads;
    // Matches names that begin with "lead"; numbers are stored from 1, as cells refer to them.
    for (std::size_t i = 0; i < module.instruments.size(); ++i)
        if (module.instruments[i].name.rfind("lead", 0) == 0) leads.insert(static_cast<int>(i) + 1);
    // A tracker module may name its instruments freely and is skipped; a built tune without a lead
    // fails at the next line.
    if (leads.empty() && !tune.fromSong) GTEST_SKIP() << "no instrument is named as a lead";
    ASSERT_FALSE(leads.empty()) << "a tune's melody instruments are named lead...";
    std::vector<int> instrumentOf(static_cast<std::size_t>(module.channels), 0);
    // Rows per bar: four beats of four rows.
    constexpr int BarRows = 16;
    std::map<int, std::vector<std::pair<long, std::vector<std::pair<int, int>>>>> bars;  // lead: (bar, notes)
    long barStart = -1;
    Walk(module, [&](int, int row, long step, int c, const Cell& cell, int) {
        if (cell.instrument > 0) instrumentOf[static_cast<std::size_t>(c)] = cell.instrument;
        const int inst = instrumentOf[static_cast<std::size_t>(c)];
        // Channel 0 is visited first in every row, so the new bar is in place before any of the
        // row's notes are filed. The step, not the row, marks it, so a pattern played twice gives
        // two bars.
        if (row % BarRows == 0 && c == 0) barStart = step;
        if (!IsStruck(cell) || leads.count(inst) == 0) return;
        auto& list = bars[inst];
        // A bar is opened at its first struck note, so bars where the lead rests are not counted.
        if (list.empty() || list.back().first != barStart) list.push_back({barStart, {}});
        list.back().second.emplace_back(static_cast<int>(step - barStart), cell.note);
    });
    for (const auto& [lead, list] : bars) {
        std::set<Figure> heard;
        int repeats = 0;
        for (const auto& bar : list) {
            std::vector<std::pair<int, int>> notes = bar.second;
            // Orders notes by row, then pitch, so the figure does not depend on which channel
            // holds which note.
            std::sort(notes.begin(), notes.end());
            Figure figure;
            // Pitches are taken relative to the first note: 49 then 52 four rows on becomes (0,
            // 0), (4, 3), and so does 54 then 57.
            for (const auto& note : notes) figure.emplace_back(note.first, note.second - notes.front().second);
            // Insertion fails when the figure is already there, which adds one repeat.
            repeats += !heard.insert(figure).second;
        }
        const std::string name = module.instruments[static_cast<std::size_t>(lead - 1)].name;
        std::printf("tune %d: '%s' plays %zu bars, %d of them repeats or transpositions\n", tune.number, name.c_str(),
                    list.size(), repeats);
        // Of 8 bars, 4 repeats pass and 5 fail.
        EXPECT_LE(2 * repeats, static_cast<int>(list.size())) << name;
    }
}

// Gathers the kinds of expression met anywhere in the walk, then asks for each by name. One use is
// enough, and some effects serve two kinds: 5 is both a portamento and a volume slide.
TEST_P(BuiltInTune, UsesTheFormatsExpression) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is its musician's own";
    std::set<std::string> used;
    std::set<int> velocities;
    Walk(tune.module, [&](int order, int row, long, int, const Cell& cell, int volumeColumn) {
        const int x = cell.param >> 4;
        if (cell.effect == 1 || cell.effect == 2 || cell.effect == 3 || cell.effect == 5 || volumeColumn >= 0xF0 ||
            (cell.effect == 0x0E && (x == 1 || x == 2)))
            used.insert("portamento");
        if (cell.effect == 0x0A || cell.effect == 5 || cell.effect == 6 || cell.effect == 0x11 ||
            (cell.effect == 0x0E && (x == 0x0A || x == 0x0B)) || (volumeColumn >= 0x60 && volumeColumn < 0xA0))
            used.insert("volume slides");
        if (cell.effect == 0x0E && x == 0x0D) used.insert("note delays");
        if (cell.effect == 0x0E && x == 0x0C) used.insert("note cuts");
        if (cell.effect == 8 || cell.effect == 0x19 || (volumeColumn >= 0xC0 && volumeColumn < 0xF0))
            used.insert("panning");
        // A setting on the very first row is the tune's starting speed or tempo, not a change.
        if (cell.effect == 0x0F && (order > 0 || row > 0)) used.insert("speed or tempo changes");
        if (IsStruck(cell) && cell.volume >= 0) velocities.insert(cell.volume);
    });
    // Only volumes written beside a struck note count, and it takes six different ones.
    if (velocities.size() >= 6) used.insert("velocities");
    for (const char* kind : {"portamento", "volume slides", "note delays", "note cuts", "panning",
                             "speed or tempo changes", "velocities"}) {
        EXPECT_EQ(used.count(kind), 1u) << "tune " << tune.number << " uses no " << kind;
    }
}

// What a listener hears: the checks below listen to the render, with the song to name the voices.

const Instrument& InstrumentOf(const Tune& tune, int number) {
    return tune.song.instruments.at(static_cast<std::size_t>(number - 1));
}

// Seconds a beat lasts at a tempo (four rows at speed 6).
double Beat(int bpm) { return 60.0 / bpm; }

// The harmony from a time on, where a chord command changes chord: every tone the chord commands sound
// over that row.
struct HeardChord {
    double start = 0.0;
    std::string name;
    std::vector<int> tones;
};

std::vector<HeardChord> ChordsHeard(const Tune& tune, const Hearing& heard) {
    std::vector<HeardChord> chords;
    int order = -1;
    int row = -1;
    for (const HeardTick& tick : heard.ticks) {
        if (tick.order == order && tick.row == row) continue;
        order = tick.order;
        row = tick.row;
        const Pattern& pattern =
            tune.song.patterns[static_cast<std::size_t>(tune.song.order[static_cast<std::size_t>(order)])];
        HeardChord chord{static_cast<double>(tick.frame) / RenderRate, "", {}};
        bool changes = false;
        for (const ChordSpan& span : pattern.chords) {
            if (span.row > row || span.row + span.rows <= row) continue;
            changes = changes || span.row == row;
            chord.name += (chord.name.empty() ? "" : "/") + span.name;
            chord.tones.insert(chord.tones.end(), span.tones.begin(), span.tones.end());
        }
        if (changes) chords.push_back(chord);
    }
    return chords;
}

bool Pitched(const Instrument& inst) {
    return inst.type != "kick" && inst.type != "snare" && inst.type != "hat" && inst.type != "noise";
}

TEST_P(BuiltInTune, NoNoteHangsOnOverTwoBarsOrIntoAChordItClashesWith) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is its musician's own";
    const Hearing& heard = HeardAsItIs(tune);
    const std::vector<HeardChord> chords = ChordsHeard(tune, heard);
    int hanging = 0;
    int clashing = 0;
    for (const HeardNote& note : heard.notes) {
        const Instrument& inst = InstrumentOf(tune, note.instrument);
        const double length = note.end - note.start;
        const double twoBars = 8 * Beat(note.bpm);
        if (!inst.Drone() && length > twoBars && ++hanging <= 5) {
            ADD_FAILURE() << "tune " << tune.number << ": channel " << note.channel + 1 << " sounds "
                          << NoteName(note.note) << " of '" << inst.name << "' for " << length << " s from "
                          << Clock(note.start) << "; two bars are " << twoBars << " s";
        }
        // A note held on over a change of chord, a semitone from one of its tones, for a beat or more.
        const int pitch = note.note % 12;
        for (const HeardChord& chord : chords) {
            if (!Pitched(inst) || chord.start <= note.start + 0.01 || chord.start + Beat(note.bpm) > note.end) continue;
            const std::vector<int>& tones = chord.tones;
            auto has = [&](int tone) { return std::find(tones.begin(), tones.end(), (tone + 12) % 12) != tones.end(); };
            if (has(pitch) || (!has(pitch + 1) && !has(pitch - 1))) continue;
            if (++clashing <= 5) {
                ADD_FAILURE() << "tune " << tune.number << ": " << NoteName(note.note) << " of '" << inst.name
                              << "' from " << Clock(note.start) << " sounds on into " << chord.name << " at "
                              << Clock(chord.start) << " until " << Clock(note.end);
            }
        }
    }
    EXPECT_EQ(hanging, 0) << "notes held over two bars";
    EXPECT_EQ(clashing, 0) << "notes held into a chord they clash with";
}

// Level in dB of full scale of a sound, both channels, over 250 ms every 50 ms: long enough that the beating
// of a pad's detuned voices is not taken for a dip, short enough for the half second of a restart.
std::vector<double> Levels(const Pcm& pcm) {
    const std::size_t step = static_cast<std::size_t>(RenderRate / 20) * 2;
    std::vector<double> steps;
    for (std::size_t start = 0; start + step <= pcm.size(); start += step) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + step; ++i) sum += (pcm[i] / 32768.0) * (pcm[i] / 32768.0);
        steps.push_back(sum / static_cast<double>(step));
    }
    std::vector<double> levels;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        double sum = 0.0;
        for (std::size_t k = i; k < std::min(steps.size(), i + 5); ++k) sum += steps[k];
        levels.push_back(10 * std::log10(sum / 5 + 1e-30));
    }
    return levels;
}

// How far a pad bed may fall under what it holds just before and just after, within a section.
constexpr double BedDipDb = 6.0;

TEST_P(BuiltInTune, PadBedsHoldWithinASectionExceptAtAWrittenRest) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is its musician's own";
    const Song& song = tune.song;
    auto patternAt = [&](int order) -> const Pattern& {
        return song.patterns[static_cast<std::size_t>(song.order[static_cast<std::size_t>(order)])];
    };
    const Hearing bed = Listen(tune.bytes, 1.0, [&](int order, int channel) {
        const std::vector<int>& beds = patternAt(order).bedChannels;
        return std::find(beds.begin(), beds.end(), channel) != beds.end();
    });
    const std::vector<double> levels = Levels(bed.pcm);
    const std::vector<double> starts = OrderStarts(bed, tune.module.orders);
    // A row's time, from the ticks: where the bed rests (and swells back after) no dip counts.
    std::vector<std::pair<double, double>> rests;
    for (const HeardTick& tick : bed.ticks) {
        for (const ChordSpan& rest : patternAt(tick.order).bedRests) {
            if (tick.row != rest.row) continue;
            const double at = static_cast<double>(tick.frame) / RenderRate;
            rests.emplace_back(at, at + rest.rows * Beat(tick.bpm) / 4 + 2.0);
        }
    }
    int dips = 0;
    constexpr std::size_t Around = 30;  // 1.5 s each side
    for (int order = 0; order < tune.module.orders; ++order) {
        if (patternAt(order).bedChannels.empty()) continue;
        const std::size_t first = static_cast<std::size_t>(starts[static_cast<std::size_t>(order)] * 20) + 1;
        const std::size_t last =
            std::min(levels.size(), static_cast<std::size_t>(starts[static_cast<std::size_t>(order) + 1] * 20));
        for (std::size_t i = first; i < last; ++i) {
            const double at = static_cast<double>(i) / 20;
            if (std::any_of(rests.begin(), rests.end(), [&](const auto& r) { return at >= r.first && at < r.second; }))
                continue;
            const double before =
                *std::max_element(levels.begin() + static_cast<std::ptrdiff_t>(i > first + Around ? i - Around : first),
                                  levels.begin() + static_cast<std::ptrdiff_t>(i + 1));
            const double after =
                *std::max_element(levels.begin() + static_cast<std::ptrdiff_t>(i),
                                  levels.begin() + static_cast<std::ptrdiff_t>(std::min(last, i + Around)));
            if (std::min(before, after) < -60.0 || levels[i] > std::min(before, after) - BedDipDb) continue;
            if (++dips <= 5) {
                ADD_FAILURE() << "tune " << tune.number << ": the pad bed falls to " << levels[i] << " dB at "
                              << Clock(at) << " between " << before << " and " << after << " dB";
            }
            i += Around;  // one dip is told once
        }
    }
    EXPECT_EQ(dips, 0) << "dips of the pad beds";
}

// The median of the short-term loudness measured wholly within a stretch of time.
double SectionLoudness(const std::vector<double>& shortTerm, double from, double to) {
    std::vector<double> inside;
    for (std::size_t i = 0; i < shortTerm.size(); ++i) {
        const double start = static_cast<double>(i) / 10;
        if (start >= from && start + 3.0 <= to + 0.05) inside.push_back(shortTerm[i]);
    }
    if (inside.empty()) return -200.0;
    std::sort(inside.begin(), inside.end());
    return inside[inside.size() / 2];
}

TEST_P(BuiltInTune, LoudnessRangesFourLuAndEachBreakSitsThreeLuUnderWhatFollows) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker keeps its own dynamics";
    const Hearing& heard = HeardAsItIs(tune);
    const std::vector<double> shortTerm = ShortTermLoudness(heard.pcm, RenderRate);
    const double range = LoudnessRange(shortTerm);
    std::printf("tune %d: loudness range %.1f LU\n", tune.number, range);
    EXPECT_GE(range, 4.0) << "tune " << tune.number << ": loudness range in LU";
    const std::vector<double> starts = OrderStarts(heard, tune.module.orders);
    const int orders = tune.module.orders;
    int breaks = 0;
    for (int order = 0; order < orders; ++order) {
        const Pattern& pattern =
            tune.song.patterns[static_cast<std::size_t>(tune.song.order[static_cast<std::size_t>(order)])];
        if (!pattern.breakdown) continue;
        ++breaks;
        const int next = order + 1 < orders ? order + 1 : tune.module.restart;
        const auto at = [&](int o) { return starts[static_cast<std::size_t>(o)]; };
        const double quiet = SectionLoudness(shortTerm, at(order), at(order + 1));
        const double loud = SectionLoudness(shortTerm, at(next), at(next + 1));
        std::printf("tune %d: break '%s' at %s: %.1f LUFS, then %.1f\n", tune.number, pattern.name.c_str(),
                    Clock(at(order)).c_str(), quiet, loud);
        EXPECT_LE(quiet, loud - 3.0) << "tune " << tune.number << ": the break '" << pattern.name << "' at "
                                     << Clock(at(order)) << " against what follows it";
    }
    EXPECT_GT(breaks, 0) << "tune " << tune.number << " marks its breaks (kind=break)";
}

// The human-made modules' median, as assets/music/README.md says where it comes from.
constexpr double HumanMedianOctave31Db = -15.3;

TEST_P(BuiltInTune, TopAndBottomOctavesAsAListenerWouldHaveThem) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker keeps its own mix";
    const Spectrum spectrum = StereoSpectrum(HeardAsItIs(tune).pcm, RenderRate);
    const double low = OctaveDb(spectrum, 31.5);
    const double high = OctaveDb(spectrum, 16000.0);
    const double air = BandDb(spectrum, 19500.0, RenderRate / 2.0 + 1);
    std::printf("tune %d: 31.5 Hz octave %.1f dB, 16 kHz octave %.1f dB, above 19.5 kHz %.1f dB, centroid %.0f Hz\n",
                tune.number, low, high, air, Centroid(spectrum));
    EXPECT_LE(high, -22.0) << "tune " << tune.number << ": the 16 kHz octave against the whole";
    EXPECT_LE(air, -35.0) << "tune " << tune.number << ": above 19.5 kHz against the whole";
    EXPECT_NEAR(low, HumanMedianOctave31Db, 6.0) << "tune " << tune.number << ": the 31.5 Hz octave";
}

TEST_P(BuiltInTune, KicksAndHatsAccentWithThreeLevelsOrMore) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is its musician's own";
    std::map<std::string, std::set<int>> levels;
    for (const HeardNote& note : HeardAsItIs(tune).notes) {
        const std::string& type = InstrumentOf(tune, note.instrument).type;
        if (type == "kick" || type == "hat") levels[type].insert(note.volume);
    }
    for (const char* type : {"kick", "hat"}) {
        EXPECT_GE(levels[type].size(), 3u) << "tune " << tune.number << ": the " << type << "s' strikes";
    }
}

// The frequency of a note counted in semitones from C-0 (A-4 = 440 Hz).
double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 57) / 12.0); }

// What a held note's pitch does: how far it swings either way, how often, and how far in its first fifth.
struct Swing {
    double depth = 0.0;  // cents, half the spread of the middle 90 % of its pitch
    double rate = 0.0;   // swings a second, 0 where it hardly swings or too few times to time
    double early = 0.0;  // cents, the same over the first fifth of the note
};

// A vibrato a listener takes for an instrument in tune: no wider than this either way, at a singer's speed.
constexpr double VibratoDepthCents = 22.0;
constexpr double VibratoSlowestHz = 4.5;
constexpr double VibratoFastestHz = 7.5;
// A swing narrower than this is no vibrato; the first fifth of a note holds still within it.
constexpr double StillCents = 6.0;
// Held notes this long or longer are measured.
constexpr double HeldSeconds = 0.6;
constexpr std::size_t PitchHop = 110;

double HalfSpread(std::vector<double> cents) {
    if (cents.size() < 10) return 0.0;
    std::sort(cents.begin(), cents.end());
    return (cents[cents.size() * 95 / 100] - cents[cents.size() * 5 / 100]) / 2.0;
}

// The median of each stretch this many hops long: a click where an envelope steps jolts the pitch for a few
// milliseconds, which no listener hears as a swing.
constexpr std::size_t SteadyHops = 9;

std::vector<double> Steadied(const std::vector<double>& raw) {
    if (raw.size() < SteadyHops) return raw;
    std::vector<double> steady;
    for (std::size_t i = 0; i + SteadyHops <= raw.size(); ++i) {
        std::vector<double> stretch(raw.begin() + static_cast<std::ptrdiff_t>(i),
                                    raw.begin() + static_cast<std::ptrdiff_t>(i + SteadyHops));
        std::nth_element(stretch.begin(), stretch.begin() + SteadyHops / 2, stretch.end());
        steady.push_back(stretch[SteadyHops / 2]);
    }
    return steady;
}

Swing SwingOf(const std::vector<double>& raw) {
    const std::vector<double> cents = Steadied(raw);
    Swing swing;
    swing.depth = HalfSpread(cents);
    swing.early =
        HalfSpread(std::vector<double>(cents.begin(), cents.begin() + static_cast<std::ptrdiff_t>(cents.size() / 5)));
    if (swing.depth < StillCents) return swing;
    std::vector<double> sorted = cents;
    std::sort(sorted.begin(), sorted.end());
    const double middle = sorted[sorted.size() / 2];
    // Crossings of a band a third of the depth wide around the middle, each side in turn: half swings.
    int side = 0;
    int crossings = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < cents.size(); ++i) {
        const double off = cents[i] - middle;
        const int now = off > swing.depth / 3 ? 1 : off < -swing.depth / 3 ? -1 : 0;
        if (now == 0 || now == side) continue;
        if (side != 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
        side = now;
    }
    if (crossings >= 3)
        swing.rate = (crossings - 1) / 2.0 / (static_cast<double>(last - first) * PitchHop / RenderRate);
    return swing;
}

TEST_P(BuiltInTune, HeldNotesSwingNarrowlyQuicklyAndLate) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is its musician's own";
    const Hearing& heard = HeardAsItIs(tune);
    const XmModule& module = tune.module;
    // What the patterns do to a channel's pitch over a stretch of time: vibrato, or a bend that is no vibrato.
    auto effects = [&](int channel, double from, double to, bool& vibrato, bool& bent) {
        for (const HeardTick& tick : heard.ticks) {
            const double at = static_cast<double>(tick.frame) / RenderRate;
            if (at < from || at >= to) continue;
            const XmPattern& pattern =
                module.patterns[static_cast<std::size_t>(module.order[static_cast<std::size_t>(tick.order)])];
            const std::size_t cell = static_cast<std::size_t>(tick.row * module.channels + channel);
            const Cell& c = pattern.cells[cell];
            const int column = pattern.volumeColumn[cell];
            vibrato = vibrato || c.effect == 4 || c.effect == 6 || (column >= 0xB0 && column < 0xC0);
            bent = bent || (c.effect == 0 && c.param != 0) || (c.effect >= 1 && c.effect <= 3) || c.effect == 5 ||
                   column >= 0xF0;
        }
    };
    std::map<int, std::vector<HeardNote>> held;  // by channel
    for (const HeardNote& note : heard.notes) {
        const Instrument& inst = InstrumentOf(tune, note.instrument);
        if (!Pitched(inst) || note.end - note.start < HeldSeconds) continue;
        bool vibrato = inst.vibratoDepth > 0;
        bool bent = false;
        effects(note.channel, note.start, note.end, vibrato, bent);
        if (vibrato && !bent) held[note.channel].push_back(note);
    }
    int wide = 0;
    int slow = 0;
    int early = 0;
    int measured = 0;
    double widest = 0.0;
    for (const auto& [channel, notes] : held) {
        const int only = channel;
        const Hearing alone = Listen(tune.bytes, 1.0, [only](int, int c) { return c == only; });
        for (const HeardNote& note : notes) {
            // From the strike's first moments to before the release.
            const auto from = static_cast<std::size_t>((note.start + 0.03) * RenderRate);
            const auto to = static_cast<std::size_t>((note.end - 0.1) * RenderRate);
            const Swing swing = SwingOf(PitchCents(alone.pcm, RenderRate, NoteHz(note.note), from, to, PitchHop));
            ++measured;
            widest = std::max(widest, swing.depth);
            const std::string what = "tune " + std::to_string(tune.number) + ": " + NoteName(note.note) + " of '" +
                                     InstrumentOf(tune, note.instrument).name + "' at " + Clock(note.start);
            if (swing.depth > VibratoDepthCents && ++wide <= 3)
                ADD_FAILURE() << what << " swings " << swing.depth << " cents either way";
            // Too few swings before the release to time them: its depth and start are still held.
            if (swing.rate > 0.0 && (swing.rate < VibratoSlowestHz || swing.rate > VibratoFastestHz) && ++slow <= 3)
                ADD_FAILURE() << what << " swings " << swing.rate << " times a second";
            if (swing.early > StillCents && ++early <= 3)
                ADD_FAILURE() << what << " swings " << swing.early << " cents in its first fifth";
        }
    }
    std::printf("tune %d: %d held notes with vibrato, the widest swing %.1f cents\n", tune.number, measured, widest);
    EXPECT_EQ(wide, 0) << "notes swinging wider than " << VibratoDepthCents << " cents";
    EXPECT_EQ(slow, 0) << "notes swinging slower than " << VibratoSlowestHz << " or faster than " << VibratoFastestHz
                       << " Hz";
    EXPECT_EQ(early, 0) << "notes swinging from their start";
}

// How far under the middle the side of every band stays: on one speaker it then loses under 2 dB.
constexpr double SideUnderMiddleDb = 3.0;

TEST_P(BuiltInTune, NoBandCancelsInMono) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker keeps its own mix";
    const MiddleAndSide spectra = MiddleAndSideSpectra(HeardAsItIs(tune).pcm, RenderRate);
    double worst = -200.0;
    double worstHz = 0.0;
    // Third octaves from 50 Hz to 16 kHz.
    for (int band = 0; band <= 25; ++band) {
        const double centre = 50.0 * std::pow(2.0, band / 3.0);
        const double ratio =
            BandRatioDb(spectra.side, spectra.middle, centre / std::pow(2.0, 1 / 6.0), centre * std::pow(2.0, 1 / 6.0));
        if (ratio > worst) {
            worst = ratio;
            worstHz = centre;
        }
        EXPECT_LE(ratio, -SideUnderMiddleDb) << "tune " << tune.number << ": side over middle at " << centre << " Hz";
    }
    std::printf("tune %d: side over middle at most %.1f dB, at %.0f Hz\n", tune.number, worst, worstHz);
}

// A sample's level in dB of full scale over `width` points from `at`.
double LevelDb(const std::vector<int>& points, std::size_t at, std::size_t width, double full) {
    double sum = 0.0;
    for (std::size_t i = at; i < at + width; ++i) sum += (points[i] / full) * (points[i] / full);
    return 10 * std::log10(sum / static_cast<double>(width) + 1e-30);
}

// The width of a level: a few milliseconds. A loop's seam may be no quieter than this under the quietest
// the loop plays anywhere else, and step from one point to the next no more than twice as far.
constexpr std::size_t LevelWidth = 256;
constexpr double SeamDipDb = 3.0;

// The quietest level over `width` points in a stretch of points, and the largest step between two.
std::pair<double, int> QuietestAndSteepest(const std::vector<int>& points, double full) {
    double quietest = 0.0;
    for (std::size_t at = 0; at + LevelWidth <= points.size(); at += LevelWidth / 8)
        quietest = std::min(quietest, LevelDb(points, at, LevelWidth, full));
    int steepest = 0;
    for (std::size_t i = 1; i < points.size(); ++i) steepest = std::max(steepest, std::abs(points[i] - points[i - 1]));
    return {quietest, steepest};
}

TEST_P(BuiltInTune, LoopedSamplesJoinWithoutADipOrAStep) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker keeps its own samples";
    int looped = 0;
    for (const XmInstrument& inst : tune.module.instruments) {
        for (const XmSample& sample : inst.samples) {
            if (sample.loopType == 0 || sample.loopLength < 2 * LevelWidth) continue;
            ++looped;
            const double full = sample.sixteenBit ? 32768.0 : 128.0;
            const auto start = sample.data.begin() + static_cast<std::ptrdiff_t>(sample.loopStart);
            const std::vector<int> loop(start, start + static_cast<std::ptrdiff_t>(sample.loopLength));
            const auto [within, steepest] = QuietestAndSteepest(loop, full);
            // What plays across each seam: the loop's end into its start again, or back from either end.
            const std::size_t span = std::min(loop.size() / 2, 4 * LevelWidth);
            std::vector<std::vector<int>> seams(1);
            seams[0].assign(loop.end() - static_cast<std::ptrdiff_t>(span), loop.end());
            if (sample.loopType == 2) {
                seams[0].insert(seams[0].end(), loop.rbegin(), loop.rbegin() + static_cast<std::ptrdiff_t>(span));
                seams.emplace_back(loop.rend() - static_cast<std::ptrdiff_t>(span), loop.rend());
                seams[1].insert(seams[1].end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(span));
            } else {
                seams[0].insert(seams[0].end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(span));
            }
            for (const std::vector<int>& seam : seams) {
                const auto [across, step] = QuietestAndSteepest(seam, full);
                EXPECT_GE(across, within - SeamDipDb)
                    << "tune " << tune.number << ": '" << inst.name << "' falls to " << across
                    << " dB at its loop's seam; " << within << " dB elsewhere";
                EXPECT_LE(step, 2 * steepest + 2)
                    << "tune " << tune.number << ": '" << inst.name << "' steps at its loop's seam";
            }
        }
    }
    EXPECT_GT(looped, 0);
}

// A sample that plays to its end ends in silence: its last 5 ms this far or more under its loudest 5 ms,
// with its instrument's envelope at that time. A sound cut off while it rings is heard stopping.
constexpr double EndsUnderDb = 40.0;

TEST_P(BuiltInTune, NoSampleStopsWhileItStillRings) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker keeps its own samples";
    const double ticksPerSecond = tune.module.bpm * 2.0 / 5.0;
    int once = 0;
    for (const XmInstrument& inst : tune.module.instruments) {
        for (const XmSample& sample : inst.samples) {
            const double rate = PlaybackRate(sample, 49);
            const auto width = static_cast<std::size_t>(0.005 * rate);
            if (sample.loopType != 0 || sample.data.size() < 2 * width) continue;
            ++once;
            const double full = sample.sixteenBit ? 32768.0 : 128.0;
            double loudest = -200.0;
            for (std::size_t at = 0; at + width <= sample.data.size(); at += width / 2)
                loudest = std::max(loudest, LevelDb(sample.data, at, width, full));
            double under = loudest - LevelDb(sample.data, sample.data.size() - width, width, full);
            // The envelope where the sample ends: a drum runs through it without a key-off.
            const Envelope& env = inst.volumeEnvelope;
            if (!env.points.empty()) {
                const double tick = static_cast<double>(sample.data.size()) / rate * ticksPerSecond;
                double level = env.points.back().second;
                for (std::size_t p = 1; p < env.points.size(); ++p) {
                    const auto [t0, l0] = env.points[p - 1];
                    const auto [t1, l1] = env.points[p];
                    if (tick < t1) {
                        level = l0 + (l1 - l0) * (tick - t0) / std::max(1, t1 - t0);
                        break;
                    }
                }
                under -= 20 * std::log10(std::max(level, 0.01) / 64.0);
            }
            EXPECT_GE(under, EndsUnderDb)
                << "tune " << tune.number << ": '" << inst.name << "' ends " << under << " dB under its loudest";
        }
    }
    EXPECT_GT(once, 0);
}

// A drum this long (a crash, a riser) is struck for its wash: the next hit on its channel, while it is still
// heard and before it has played a quarter of its length, cuts it to a tick. Such a hit wants its own channel.
constexpr double LongDrumSeconds = 1.0;
constexpr double LongDrumCutShare = 0.25;

TEST_P(BuiltInTune, LongDrumsAreNotCutByTheNextHitOnTheirChannel) {
    if (!tune.fromSong) GTEST_SKIP() << "a module made in a tracker is its musician's own";
    std::map<int, double> lengths;  // seconds, of each long drum by its instrument (from 1)
    for (std::size_t i = 0; i < tune.song.instruments.size(); ++i) {
        const std::string& type = tune.song.instruments[i].type;
        if (!IsDrum(type)) continue;
        const XmSample& sample = tune.module.instruments[i].samples.at(0);
        const double seconds = static_cast<double>(sample.data.size()) / PlaybackRate(sample, 49);
        if (seconds >= LongDrumSeconds) lengths[static_cast<int>(i) + 1] = seconds;
    }
    if (lengths.empty()) GTEST_SKIP() << "no drum lasts a second";
    const std::vector<HeardNote>& notes = HeardAsItIs(tune).notes;
    std::map<int, std::vector<const HeardNote*>> byChannel;
    for (const HeardNote& note : notes) byChannel[note.channel].push_back(&note);
    int cuts = 0;
    for (auto& [channel, played] : byChannel) {
        std::sort(played.begin(), played.end(),
                  [](const HeardNote* a, const HeardNote* b) { return a->start < b->start; });
        for (std::size_t i = 0; i + 1 < played.size(); ++i) {
            const HeardNote& note = *played[i];
            const auto length = lengths.find(note.instrument);
            if (length == lengths.end()) continue;
            const double cutAt = played[i + 1]->start;
            if (note.end + 1e-6 < cutAt || cutAt - note.start >= LongDrumCutShare * length->second) continue;
            if (++cuts <= 5) {
                ADD_FAILURE() << "tune " << tune.number << ": '"
                              << tune.module.instruments[static_cast<std::size_t>(note.instrument) - 1].name << "' at "
                              << Clock(note.start) << " on channel " << channel + 1 << " is cut after "
                              << cutAt - note.start << " s of its " << length->second << " s";
            }
        }
    }
    EXPECT_EQ(cuts, 0) << "long drums cut short";
}

INSTANTIATE_TEST_SUITE_P(Tunes, BuiltInTune, ::testing::Range(1, TuneCount + 1));

TEST(BuiltInTunes, AtTheirGainsAllPlayWithinOneLuAndUnderTheCeiling) {
    std::vector<double> levels;
    std::string each;
    for (int n = 1; n <= TuneCount; ++n) {
        const Tune tune = LoadTune(n);
        const Pcm pcm = Listen(tune.bytes, tune.gain).pcm;
        levels.push_back(IntegratedLoudness(pcm, RenderRate));
        each += " tune " + std::to_string(n) + " " + std::to_string(levels.back());
        EXPECT_LE(TruePeakDb(pcm), -1.0) << "tune " << n << " at its gain";
    }
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*high - *low, 1.0) << "LUFS:" << each;
}

// Runs the builder on a source; returns its exit status and what it printed.
int RunBuilder(const std::string& song, const std::string& output, std::string& printed) {
    const std::string log = output + ".log";
    // Only standard error goes to the log, so `printed` holds the messages. The paths are not
    // quoted and must have no spaces in them.
    const std::string command = std::string(VORNALIS_XMC) + " " + song + " " + output + " 2>" + log;
    const int status = std::system(command.c_str());
    printed = ReadText(log);
    return status;
}

TEST(Builder, SameSourceSameBytes) {
    std::string printed;
    const std::string out = ::testing::TempDir() + "/again.xm";
    ASSERT_EQ(RunBuilder(SongPath(2), out, printed), 0) << printed;
    // Read before the second run overwrites the same file. Using one path for both keeps a
    // differing name from causing a difference.
    const std::string first = ReadText(out);
    ASSERT_EQ(RunBuilder(SongPath(2), out, printed), 0) << printed;
    EXPECT_EQ(ReadText(out), first);
    // The tune generated with the build must match too, but only if it came from the song; a
    // tracker module has other bytes.
    if (LoadTune(2).fromSong) {
        EXPECT_EQ(ReadText(out), ReadText(TunePath(2)));
    }
}

TEST(Builder, MalformedSourcesFailWithFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {{"unknown keyword", "tempo 120"},
                                                         {"not a number", "speed fast"},
                                                         {"undefined pattern", "order nosuch"},
                                                         {"undefined instrument", "key z nothere C-4"},
                                                         {"bad instrument type", "instrument thing type=harpsichord"}};
    const std::string text = ReadText(SongPath(1));
    // The bad line goes in as the second line of an otherwise good song, which is why the message
    // must contain ":2:".
    const std::size_t afterFirstLine = text.find('\n') + 1;
    for (const auto& [name, line] : cases) {
        const std::string song = ::testing::TempDir() + "/bad.song";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the builder opens it.
        std::ofstream(song) << text.substr(0, afterFirstLine) << line << "\n" << text.substr(afterFirstLine);
        std::string printed;
        EXPECT_NE(RunBuilder(song, ::testing::TempDir() + "/bad.xm", printed), 0) << name;
        // A failing exit alone is not enough: the message must also name the file and the line.
        EXPECT_NE(printed.find(song + ":2:"), std::string::npos) << name << ": " << printed;
    }
}

}  // namespace
