// The four built-in tunes, whichever their source (a song built by xmc, or a module a musician made in a
// tracker): valid XM that libxmp, as the program plays it, and libopenmpt both read; three to five minutes
// that loop; loudness, peak, stereo and low end within the mix's bounds; and, in what the patterns play, held
// sounds that are not struck again row after row, notes that do not alias, drums at full bandwidth, leads
// that do not repeat themselves and the format's expression in use.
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
#include "measure.h"
#include "platform/common/module_render.h"
#include "song_reader.h"
#include "text.h"
#include "xm_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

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
    return tune;
}

// One pass through the order list as the program's player renders it, and where it goes on from there.
struct Pass {
    Pcm pcm;
    int orderAfterLoop = -1;
    double Seconds() const { return static_cast<double>(pcm.size()) / (2.0 * RenderRate); }
};

Pass RenderPass(const Bytes& bytes) {
    Pass pass;
    ModuleRender render;
    EXPECT_TRUE(render.Load(bytes.data(), bytes.size()));
    const std::int16_t* tick = nullptr;
    for (int frames; (frames = render.NextTick(tick)) > 0;) {
        if (render.Position().loops > 0) {
            pass.orderAfterLoop = render.Position().order;
            break;
        }
        pass.pcm.insert(pass.pcm.end(), tick, tick + 2 * frames);
    }
    return pass;
}

// Walks the rows in the order they play, through pattern breaks and jumps, until the song would loop.
template <class Visit>
void Walk(const XmModule& module, Visit&& visit) {
    std::set<int> started;
    int order = 0;
    int row = 0;
    long step = 0;
    while (order < module.orders) {
        if (row == 0 && !started.insert(order).second) return;
        const XmPattern& pattern =
            module.patterns[static_cast<std::size_t>(module.order[static_cast<std::size_t>(order)])];
        if (row >= pattern.rows) {
            ++order;
            row = 0;
            continue;
        }
        int jump = -1;
        int breakRow = -1;
        for (int channel = 0; channel < module.channels; ++channel) {
            const std::size_t at = static_cast<std::size_t>(row * module.channels + channel);
            const Cell& cell = pattern.cells[at];
            visit(order, row, step, channel, cell, pattern.volumeColumn[at]);
            if (cell.effect == 0x0B) jump = cell.param;
            if (cell.effect == 0x0D) breakRow = (cell.param >> 4) * 10 + (cell.param & 15);
        }
        ++step;
        if (jump >= 0 || breakRow >= 0) {
            if (jump >= 0 && jump <= order) return;
            order = jump >= 0 ? jump : order + 1;
            row = std::max(0, breakRow);
            continue;
        }
        ++row;
    }
}

bool IsStruck(const Cell& cell) { return cell.note >= 1 && cell.note <= 96; }

bool IsGlide(const Cell& cell, int volumeColumn) {
    return cell.effect == 3 || cell.effect == 5 || volumeColumn >= 0xF0;
}

std::vector<double> SignalOf(const XmSample& sample) {
    std::vector<double> signal(sample.data.begin(), sample.data.end());
    if (sample.loopType != 0 && sample.loopLength > 0) {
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
    return 8363.0 * std::pow(2.0, (pitch - 49.0 + sample.relativeNote + sample.fineTune / 128.0) / 12.0);
}

class BuiltInTune : public ::testing::TestWithParam<int> {
protected:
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
    EXPECT_LE(bytes.size(), std::size_t{1} << 20);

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
    EXPECT_GE(seconds, 180.0);
    EXPECT_LE(seconds, 300.0);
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
            EXPECT_EQ(facts.samples[i][s].points, ours[s].data) << "instrument " << i + 1;
        }
    }
}

TEST_P(BuiltInTune, PlaysThreeToFiveMinutesWithoutSilenceOrClippingThenLoops) {
    const Pass pass = RenderPass(tune.bytes);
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
    EXPECT_EQ(pass.orderAfterLoop, tune.module.restart) << "the loop goes back to the restart position";
}

TEST_P(BuiltInTune, LoudnessPeakStereoAndLowEndWithinTheMixsBounds) {
    const Pass pass = RenderPass(tune.bytes);
    const double lufs = IntegratedLoudness(pass.pcm, RenderRate);
    const double peak = TruePeakDb(pass.pcm);
    const double correlation = Correlation(pass.pcm);
    const double low = ShareBelow(pass.pcm, RenderRate, 250.0);
    const int seconds = static_cast<int>(std::lround(pass.Seconds()));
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
    if (inst.samples.empty()) return false;
    const XmSample& sample = inst.samples[static_cast<std::size_t>(inst.keymap[static_cast<std::size_t>(note - 1)])];
    const Envelope& env = inst.volumeEnvelope;
    if (!env.points.empty()) {
        int peak = 0;
        for (const auto& point : env.points) peak = std::max(peak, point.second);
        for (const auto& point : env.points) {
            if (point.second == peak) {
                if (point.first > speed) return true;
                break;
            }
        }
    }
    if (sample.loopType == 0) return false;
    if (env.points.empty() || env.loopStart >= 0) return true;
    // Without a sustain point the envelope holds its last level.
    const std::size_t held = env.sustain >= 0 && env.sustain < static_cast<int>(env.points.size())
                                 ? static_cast<std::size_t>(env.sustain)
                                 : env.points.size() - 1;
    int peak = 0;
    for (const auto& point : env.points) peak = std::max(peak, point.second);
    return 4 * env.points[held].second >= peak;
}

TEST_P(BuiltInTune, HeldSoundsAreNotStruckAgainRowAfterRow) {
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

// A held sound nothing on its channel touches for this long has been forgotten, not written.
constexpr long HangingRows = 96;

TEST_P(BuiltInTune, NoNoteIsLeftHanging) {
    const XmModule& module = tune.module;
    struct Channel {
        int instrument = 0;
        bool ringing = false;
        long since = 0;
        int note = 0;
    };
    std::vector<Channel> channels(static_cast<std::size_t>(module.channels));
    auto check = [&](int c, long step) {
        const Channel& channel = channels[static_cast<std::size_t>(c)];
        if (channel.ringing && step - channel.since > HangingRows) {
            ADD_FAILURE() << "tune " << tune.number << ": channel " << c + 1 << " holds " << NoteName(channel.note - 1)
                          << " of '" << module.instruments[static_cast<std::size_t>(channel.instrument - 1)].name
                          << "' for " << step - channel.since << " rows from row " << channel.since;
        }
    };
    long last = 0;
    Walk(module, [&](int, int, long step, int c, const Cell& cell, int) {
        Channel& channel = channels[static_cast<std::size_t>(c)];
        last = step;
        if (cell.instrument > 0) channel.instrument = cell.instrument;
        const bool touched = cell.note != 0 || cell.volume >= 0 || cell.effect == 0x0A || cell.effect == 0x0C ||
                             cell.effect == 0x14 || (cell.effect == 0x0E && (cell.param >> 4) == 0x0C);
        if (!touched) return;
        check(c, step);
        channel.since = step;
        if (IsStruck(cell)) {
            channel.note = cell.note;
            channel.ringing =
                channel.instrument > 0 && channel.instrument <= static_cast<int>(module.instruments.size()) &&
                Rings(module.instruments[static_cast<std::size_t>(channel.instrument - 1)], cell.note, module.speed);
        } else {
            // A key-off, a cut, a volume of nothing or a slide down ends it.
            const bool slideDown = cell.effect == 0x0A && (cell.param >> 4) == 0 && (cell.param & 15) > 0;
            const bool cut = cell.effect == 0x14 || (cell.effect == 0x0C && cell.param == 0) ||
                             (cell.effect == 0x0E && (cell.param >> 4) == 0x0C);
            if (cell.note == KeyOff || cell.volume == 0 || slideDown || cut) channel.ringing = false;
        }
    });
    for (int c = 0; c < module.channels; ++c) check(c, last);
}

TEST_P(BuiltInTune, NoNoteAliases) {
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
        if (type != "kick" && type != "snare" && type != "hat" && type != "noise") continue;
        ++drums;
        const XmSample& sample = tune.module.instruments[i].samples.at(0);
        const std::string name = tune.module.instruments[i].name;
        const double rate = PlaybackRate(sample, 49);
        EXPECT_TRUE(sample.sixteenBit) << name;
        EXPECT_GE(rate, 31900.0) << name;
        EXPECT_LE(rate, 44200.0) << name;
        const double high = ShareAbove(SignalOf(sample), 11000.0 / rate);
        if (type == "hat") {
            EXPECT_GT(high, 0.25) << name << ": share above 11 kHz";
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
    for (std::size_t i = 0; i < module.instruments.size(); ++i)
        if (module.instruments[i].name.rfind("lead", 0) == 0) leads.insert(static_cast<int>(i) + 1);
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
        if (row % BarRows == 0 && c == 0) barStart = step;
        if (!IsStruck(cell) || leads.count(inst) == 0) return;
        auto& list = bars[inst];
        if (list.empty() || list.back().first != barStart) list.push_back({barStart, {}});
        list.back().second.emplace_back(static_cast<int>(step - barStart), cell.note);
    });
    for (const auto& [lead, list] : bars) {
        std::set<Figure> heard;
        int repeats = 0;
        for (const auto& bar : list) {
            std::vector<std::pair<int, int>> notes = bar.second;
            std::sort(notes.begin(), notes.end());
            Figure figure;
            for (const auto& note : notes) figure.emplace_back(note.first, note.second - notes.front().second);
            repeats += !heard.insert(figure).second;
        }
        const std::string name = module.instruments[static_cast<std::size_t>(lead - 1)].name;
        std::printf("tune %d: '%s' plays %zu bars, %d of them repeats or transpositions\n", tune.number, name.c_str(),
                    list.size(), repeats);
        EXPECT_LE(2 * repeats, static_cast<int>(list.size())) << name;
    }
}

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
        if (cell.effect == 0x0F && (order > 0 || row > 0)) used.insert("speed or tempo changes");
        if (IsStruck(cell) && cell.volume >= 0) velocities.insert(cell.volume);
    });
    if (velocities.size() >= 6) used.insert("velocities");
    for (const char* kind : {"portamento", "volume slides", "note delays", "note cuts", "panning",
                             "speed or tempo changes", "velocities"}) {
        EXPECT_EQ(used.count(kind), 1u) << "tune " << tune.number << " uses no " << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Tunes, BuiltInTune, ::testing::Range(1, TuneCount + 1));

TEST(BuiltInTunes, MatchedInLoudnessWithinOneLu) {
    std::vector<double> levels;
    std::string each;
    for (int n = 1; n <= TuneCount; ++n) {
        levels.push_back(IntegratedLoudness(RenderPass(LoadTune(n).bytes).pcm, RenderRate));
        each += " tune " + std::to_string(n) + " " + std::to_string(levels.back());
    }
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*high - *low, 1.0) << "LUFS:" << each;
}

// Runs the builder on a source; returns its exit status and what it printed.
int RunBuilder(const std::string& song, const std::string& output, std::string& printed) {
    const std::string log = output + ".log";
    const std::string command = std::string(VORNALIS_XMC) + " " + song + " " + output + " 2>" + log;
    const int status = std::system(command.c_str());
    printed = ReadText(log);
    return status;
}

TEST(Builder, SameSourceSameBytes) {
    std::string printed;
    const std::string out = ::testing::TempDir() + "/again.xm";
    ASSERT_EQ(RunBuilder(SongPath(2), out, printed), 0) << printed;
    const std::string first = ReadText(out);
    ASSERT_EQ(RunBuilder(SongPath(2), out, printed), 0) << printed;
    EXPECT_EQ(ReadText(out), first);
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
    const std::size_t afterFirstLine = text.find('\n') + 1;
    for (const auto& [name, line] : cases) {
        const std::string song = ::testing::TempDir() + "/bad.song";
        std::ofstream(song) << text.substr(0, afterFirstLine) << line << "\n" << text.substr(afterFirstLine);
        std::string printed;
        EXPECT_NE(RunBuilder(song, ::testing::TempDir() + "/bad.xm", printed), 0) << name;
        EXPECT_NE(printed.find(song + ":2:"), std::string::npos) << name << ": " << printed;
    }
}

}  // namespace
