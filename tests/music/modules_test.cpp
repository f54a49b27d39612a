// The modules tools/xmc builds: valid XM read back by two independent players, and the four tunes'
// length, loop and loudness.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TunePath(int n) { return std::string(VORNALIS_GENERATED_DIR) + "/tune" + std::to_string(n) + ".xm"; }
std::string SongPath(int n) {
    return std::string(VORNALIS_SOURCE_DIR) + "/assets/music/tune" + std::to_string(n) + ".song";
}

unsigned U16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// What a song source states about its module.
struct SongFacts {
    std::string title;
    int channels = 0;
    int orders = 0;
    int restart = 0;
    int instruments = 0;
    std::set<std::string> patternsPlayed;
};

SongFacts ReadSong(const std::string& path) {
    SongFacts facts;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "title") std::getline(words >> std::ws, facts.title);
        if (keyword == "channels") words >> facts.channels;
        if (keyword == "restart") words >> facts.restart;
        if (keyword == "instrument") ++facts.instruments;
        if (keyword == "order")
            for (std::string name; words >> name;) {
                if (name[0] == '#') break;
                ++facts.orders;
                facts.patternsPlayed.insert(name);
            }
    }
    return facts;
}

class Module : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        bytes = ReadFile(TunePath(GetParam()));
        ASSERT_GT(bytes.size(), 336u) << TunePath(GetParam());
        song = ReadSong(SongPath(GetParam()));
        context = xmp_create_context();
        ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
    }
    void TearDown() override {
        xmp_release_module(context);
        xmp_free_context(context);
    }
    std::vector<unsigned char> bytes;
    SongFacts song;
    xmp_context context = nullptr;
};

TEST_P(Module, HeaderIsXm104WithTheSourcesTitle) {
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "Extended Module: ");
    std::string name(bytes.begin() + 17, bytes.begin() + 37);
    name.erase(name.find_last_not_of(std::string(" \0", 2)) + 1);
    EXPECT_EQ(name, song.title);
    EXPECT_EQ(bytes[37], 0x1A);
    EXPECT_EQ(U16(bytes, 58), 0x0104u);
    EXPECT_EQ(U32(bytes, 60), 276u) << "header size counted from offset 60";
    EXPECT_EQ(U16(bytes, 74) & 1u, 1u) << "linear frequency table";
}

TEST_P(Module, BothPlayersReadWhatTheSourceStates) {
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    const xmp_module& mod = *info.mod;
    EXPECT_EQ(mod.len, song.orders);
    EXPECT_EQ(mod.rst, song.restart);
    EXPECT_EQ(mod.chn, song.channels);
    EXPECT_EQ(mod.ins, song.instruments);
    const int patterns = static_cast<int>(U16(bytes, 70));
    EXPECT_GE(patterns, static_cast<int>(song.patternsPlayed.size()));
    EXPECT_GE(mod.pat, patterns) << "libxmp may add a blank pattern of its own";
    EXPECT_EQ(static_cast<int>(U16(bytes, 64)), song.orders);

    int error = 0;
    openmpt_module* other = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr,
                                                               nullptr, &error, nullptr, nullptr);
    ASSERT_NE(other, nullptr) << "libopenmpt error " << error;
    EXPECT_EQ(openmpt_module_get_num_orders(other), song.orders);
    EXPECT_EQ(openmpt_module_get_num_channels(other), song.channels);
    EXPECT_EQ(openmpt_module_get_num_patterns(other), patterns);
    EXPECT_EQ(openmpt_module_get_num_instruments(other), song.instruments);
    const double seconds = openmpt_module_get_duration_seconds(other);
    EXPECT_GE(seconds, 120.0);
    EXPECT_LE(seconds, 240.0);
    openmpt_module_destroy(other);
}

// Reads every sample's data straight from the file, undoing the delta coding, and compares it with what
// libxmp decoded.
TEST_P(Module, SamplesRoundTripThroughTheDeltaCoding) {
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    const xmp_module& mod = *info.mod;
    std::size_t at = 60 + U32(bytes, 60);
    for (unsigned p = 0; p < U16(bytes, 70); ++p) at += U32(bytes, at) + U16(bytes, at + 7);
    int bits8 = 0;
    int bits16 = 0;
    ASSERT_EQ(static_cast<int>(U16(bytes, 72)), mod.ins);
    for (int i = 0; i < mod.ins; ++i) {
        const std::size_t header = U32(bytes, at);
        const unsigned samples = U16(bytes, at + 27);
        std::size_t sampleHeader = at + header;
        at = sampleHeader + 40u * samples;
        for (unsigned s = 0; s < samples; ++s, sampleHeader += 40) {
            const std::uint32_t length = U32(bytes, sampleHeader);
            const bool wide = (bytes[sampleHeader + 14] & 0x10) != 0;
            const xmp_sample& decoded = mod.xxs[mod.xxi[i].sub[s].sid];
            ASSERT_EQ(wide, (decoded.flg & XMP_SAMPLE_16BIT) != 0);
            ASSERT_EQ(static_cast<int>(wide ? length / 2 : length), decoded.len);
            int value = 0;
            for (int k = 0; k < decoded.len; ++k) {
                if (wide) {
                    value = static_cast<std::int16_t>(
                        value + static_cast<std::int16_t>(U16(bytes, at + 2u * static_cast<unsigned>(k))));
                    ASSERT_EQ(value, reinterpret_cast<const std::int16_t*>(decoded.data)[k]) << "instrument " << i;
                } else {
                    value = static_cast<std::int8_t>(value +
                                                     static_cast<std::int8_t>(bytes[at + static_cast<unsigned>(k)]));
                    ASSERT_EQ(value, reinterpret_cast<const std::int8_t*>(decoded.data)[k]) << "instrument " << i;
                }
            }
            (wide ? bits16 : bits8) += 1;
            at += length;
        }
    }
    EXPECT_EQ(at, bytes.size()) << "the file ends with the last sample";
    EXPECT_GT(bits16, 0);
    if (GetParam() == 1) {
        EXPECT_GT(bits8, 0) << "the chiptune's drums are 8-bit";
    }
}

// One pass through the order list, rendered to memory.
struct Render {
    double seconds = 0;
    double rmsDb = 0;
    long clipped = 0;
    double quietestWindowDb = 0;
    int positionAfterLoop = -1;
};

Render RenderOnce(xmp_context context) {
    Render render;
    xmp_start_player(context, 44100, 0);
    xmp_frame_info frame;
    double sum = 0;
    long count = 0;
    double window = 0;
    long windowCount = 0;
    render.quietestWindowDb = 0;
    while (xmp_play_frame(context) == 0) {
        xmp_get_frame_info(context, &frame);
        if (frame.loop_count > 0) {
            render.positionAfterLoop = frame.pos;
            break;
        }
        const std::int16_t* samples = static_cast<const std::int16_t*>(frame.buffer);
        for (int i = 0; i < frame.buffer_size / 2; ++i) {
            const double s = samples[i] / 32768.0;
            sum += s * s;
            window += s * s;
            render.clipped += samples[i] >= 32767 || samples[i] <= -32768;
        }
        count += frame.buffer_size / 2;
        windowCount += frame.buffer_size / 2;
        if (windowCount >= 44100 * 2 * 4) {
            render.quietestWindowDb =
                std::min(render.quietestWindowDb, 10 * std::log10(window / static_cast<double>(windowCount)));
            window = 0;
            windowCount = 0;
        }
    }
    xmp_end_player(context);
    render.seconds = static_cast<double>(count) / (44100.0 * 2);
    render.rmsDb = 10 * std::log10(sum / static_cast<double>(count));
    return render;
}

TEST_P(Module, PlaysTwoToFourMinutesWithoutSilenceOrClippingThenLoops) {
    const Render render = RenderOnce(context);
    std::printf("tune %d: %.1f s, RMS %.2f dBFS\n", GetParam(), render.seconds, render.rmsDb);
    EXPECT_GE(render.seconds, 120.0);
    EXPECT_LE(render.seconds, 240.0);
    EXPECT_EQ(render.clipped, 0);
    EXPECT_GT(render.quietestWindowDb, -45.0) << "no four seconds are near silence";
    EXPECT_EQ(render.positionAfterLoop, song.restart) << "the loop goes back to the restart position";
}

INSTANTIATE_TEST_SUITE_P(Tunes, Module, ::testing::Values(1, 2, 3, 4));

TEST(Tunes, LoudnessMatchesWithinOneDecibel) {
    std::vector<double> levels;
    for (int n = 1; n <= 4; ++n) {
        std::vector<unsigned char> bytes = ReadFile(TunePath(n));
        xmp_context context = xmp_create_context();
        ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
        levels.push_back(RenderOnce(context).rmsDb);
        xmp_release_module(context);
        xmp_free_context(context);
    }
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*high - *low, 1.0) << "levels " << levels[0] << " " << levels[1] << " " << levels[2] << " " << levels[3];
}

// Runs the builder on a source; returns its exit status and what it printed.
int RunBuilder(const std::string& song, const std::string& output, std::string& printed) {
    const std::string log = output + ".log";
    const std::string command = std::string(VORNALIS_XMC) + " " + song + " " + output + " 2>" + log;
    const int status = std::system(command.c_str());
    const std::vector<unsigned char> text = ReadFile(log);
    printed.assign(text.begin(), text.end());
    return status;
}

TEST(Builder, SameSourceSameBytes) {
    std::string printed;
    const std::string out = ::testing::TempDir() + "/again.xm";
    ASSERT_EQ(RunBuilder(SongPath(2), out, printed), 0) << printed;
    EXPECT_EQ(ReadFile(out), ReadFile(TunePath(2)));
}

TEST(Builder, MalformedSourcesFailWithFileAndLine) {
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {{"unknown keyword", "tempo 120"},
                          {"not a number", "speed fast"},
                          {"undefined pattern", "order nosuch"},
                          {"undefined instrument", "key z nothere C-4"},
                          {"bad instrument type", "instrument thing type=harpsichord"}};
    const std::vector<unsigned char> source = ReadFile(SongPath(1));
    std::string text(source.begin(), source.end());
    const std::size_t afterFirstLine = text.find('\n') + 1;
    for (const Case& c : cases) {
        const std::string song = ::testing::TempDir() + "/bad.song";
        std::ofstream(song) << text.substr(0, afterFirstLine) << c.line << "\n" << text.substr(afterFirstLine);
        std::string printed;
        EXPECT_NE(RunBuilder(song, ::testing::TempDir() + "/bad.xm", printed), 0) << c.name;
        EXPECT_NE(printed.find(song + ":2:"), std::string::npos) << c.name << ": " << printed;
    }
}

}  // namespace
