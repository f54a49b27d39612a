// The player: a stop or a switch fades the sound out over a few milliseconds instead of cutting it, the
// next tune starts from its first row, and what the program plays, captured from SDL's disk audio driver,
// never steps further from one sample to the next than the tunes themselves do in their first second.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gfx/layout.h"
#include "platform/common/module_render.h"
#include "platform/xm_player.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Pcm = std::vector<std::int16_t>;

Bytes Tune(int n) {
    std::ifstream in(std::string(VORNALIS_GENERATED_DIR) + "/tune" + std::to_string(n) + ".xm", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first frames of a tune as it sounds played on its own.
Pcm Alone(const Bytes& tune, int frames) {
    ModuleRender render;
    EXPECT_TRUE(render.Load(tune.data(), tune.size()));
    Pcm pcm(static_cast<std::size_t>(frames) * 2);
    render.Mix(pcm.data(), frames);
    return pcm;
}

Pcm Mix(TunePlayer& player, int frames) {
    Pcm pcm(static_cast<std::size_t>(frames) * 2);
    player.Mix(pcm.data(), frames);
    return pcm;
}

Pcm Slice(const Pcm& pcm, int firstFrame, int frames) {
    return Pcm(pcm.begin() + 2 * firstFrame, pcm.begin() + 2 * (firstFrame + frames));
}

// The largest difference between neighbouring samples of one channel; the first frame is measured from
// silence, as a tune starting from nothing is heard.
int LargestStep(const Pcm& pcm) {
    int largest = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const int before = i >= 2 ? pcm[i - 2] : 0;
        largest = std::max(largest, std::abs(pcm[i] - before));
    }
    return largest;
}

static_assert(FadeFrames >= RenderRate * 5 / 1000 && FadeFrames <= RenderRate * 10 / 1000,
              "the fade lasts 5 to 10 ms: long enough not to click, short enough to be heard as at once");

TEST(TunePlayer, AStopFadesTheSoundOutAndThenIsSilent) {
    const Bytes tune = Tune(1);
    const int played = RenderRate / 2;
    const Pcm alone = Alone(tune, played + RenderRate / 10);
    TunePlayer player;
    ASSERT_TRUE(player.Prepare(tune.data(), tune.size(), 1.0));
    player.Start();
    EXPECT_EQ(Mix(player, played), Slice(alone, 0, played));
    player.Stop();
    const Pcm after = Mix(player, RenderRate / 10);
    const Pcm unfaded = Slice(alone, played, RenderRate / 10);
    double fadedEnergy = 0;
    double fullEnergy = 0;
    for (std::size_t i = 0; i < 2 * FadeFrames; ++i) {
        EXPECT_LE(std::abs(after[i]), std::abs(unfaded[i]) + 1) << "frame " << i / 2;
        fadedEnergy += double(after[i]) * after[i];
        fullEnergy += double(unfaded[i]) * unfaded[i];
    }
    EXPECT_GT(fadedEnergy, 0.2 * fullEnergy) << "a fade, not a cut";
    EXPECT_LT(fadedEnergy, 0.8 * fullEnergy);
    EXPECT_TRUE(std::all_of(after.begin() + 2 * FadeFrames, after.end(), [](std::int16_t s) { return s == 0; }));
    RenderPosition position;
    EXPECT_FALSE(player.Position(position));
}

TEST(TunePlayer, TheNextTuneStartsFromItsFirstRowWhenTheFadeIsOver) {
    const Bytes first = Tune(1);
    const Bytes second = Tune(2);
    TunePlayer player;
    ASSERT_TRUE(player.Prepare(first.data(), first.size(), 1.0));
    player.Start();
    Mix(player, 30000);
    player.Stop();
    ASSERT_TRUE(player.Prepare(second.data(), second.size(), 1.0));
    player.Start();
    const Pcm heard = Mix(player, FadeFrames + RenderRate);
    EXPECT_EQ(Slice(heard, FadeFrames, RenderRate), Alone(second, RenderRate));
    RenderPosition position;
    ASSERT_TRUE(player.Position(position));
    EXPECT_EQ(position.order, 0);
}

TEST(TunePlayer, ATuneStoppedWhileItWaitsForTheFadeIsNeverHeard) {
    const Bytes first = Tune(1);
    const Bytes second = Tune(2);
    TunePlayer player;
    ASSERT_TRUE(player.Prepare(first.data(), first.size(), 1.0));
    player.Start();
    Mix(player, 1000);
    player.Stop();
    ASSERT_TRUE(player.Prepare(second.data(), second.size(), 1.0));
    player.Start();
    Mix(player, FadeFrames / 2);
    player.Stop();
    const Pcm after = Mix(player, RenderRate / 10);
    EXPECT_TRUE(std::all_of(after.begin() + FadeFrames, after.end(), [](std::int16_t s) { return s == 0; }));
    // A stop with nothing sounding, and a start after it, begin at once.
    player.Stop();
    ASSERT_TRUE(player.Prepare(second.data(), second.size(), 1.0));
    player.Start();
    EXPECT_EQ(Mix(player, 4000), Alone(second, 4000));
}

TEST(TunePlayer, NoStepAtASwitchOrAStopIsLargerThanInTheTunesFirstSecond) {
    for (int from = 1; from <= TuneCount; ++from) {
        const int to = from % TuneCount + 1;
        const Bytes outgoing = Tune(from);
        const Bytes incoming = Tune(to);
        const int bound = std::max(LargestStep(Alone(outgoing, RenderRate)), LargestStep(Alone(incoming, RenderRate)));
        for (int at : {4410, 13337, 30011, 41000}) {
            TunePlayer player;
            ASSERT_TRUE(player.Prepare(outgoing.data(), outgoing.size(), 1.0));
            player.Start();
            Pcm heard = Mix(player, at);
            player.Stop();
            ASSERT_TRUE(player.Prepare(incoming.data(), incoming.size(), 1.0));
            player.Start();
            const Pcm switched = Mix(player, RenderRate / 2);
            heard.insert(heard.end(), switched.begin(), switched.end());
            player.Stop();
            const Pcm stopped = Mix(player, RenderRate / 10);
            heard.insert(heard.end(), stopped.begin(), stopped.end());
            EXPECT_LE(LargestStep(heard), bound) << "tune " << from << " to " << to << " at frame " << at;
        }
    }
}

// What the program plays, as SDL's disk driver writes it: 16-bit stereo at 44.1 kHz.
class Capture {
public:
    Capture() : path_(VORNALIS_CAPTURE_FILE) {
        std::filesystem::remove(path_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    // Waits until the device has written `seconds` more of sound.
    void Await(double seconds) {
        const auto until = Size() + static_cast<std::uintmax_t>(seconds * RenderRate) * 4;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Size() < until && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(Size(), until) << "the disk audio driver stopped writing";
    }
    Pcm Read() const {
        std::ifstream in(path_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Pcm pcm(bytes.size() / 4 * 2);
        std::copy_n(bytes.data(), pcm.size() * 2, reinterpret_cast<char*>(pcm.data()));
        return pcm;
    }

private:
    std::uintmax_t Size() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path_, error);
        return error ? 0 : size;
    }
    std::string path_;
};

// The largest sample of either channel from frame `from` to before frame `to`.
int PeakBetween(const Pcm& pcm, long from, long to) {
    int peak = 0;
    for (long frame = std::max(0L, from); frame < to; ++frame)
        for (int c = 0; c < 2; ++c)
            peak = std::max(peak, std::abs(static_cast<int>(pcm[static_cast<std::size_t>(2 * frame + c)])));
    return peak;
}

// Where `part` begins in `whole` at or after frame `from`, or -1.
long Find(const Pcm& whole, const Pcm& part, long from) {
    const auto found = std::search(whole.begin() + 2 * from, whole.end(), part.begin(), part.end());
    if (found == whole.end()) return -1;
    return (found - whole.begin()) / 2;
}

TEST(CapturedSound, SwitchMuteAndUnmuteNeverStepFurtherThanTheTunesDo) {
    const Bytes first = Tune(1);
    const Bytes second = Tune(2);
    Capture capture;
    // As the program's tune tabs and mute tab do: each play stops what plays first.
    auto play = [](const Bytes& tune) {
        XmStop();
        ASSERT_NE(XmPlay(tune.data(), static_cast<std::uint32_t>(tune.size()), 1.0), nullptr);
    };
    play(first);
    capture.Await(0.6);
    play(second);
    capture.Await(0.6);
    XmStop();
    capture.Await(0.4);
    play(second);
    capture.Await(0.5);
    const Pcm heard = capture.Read();

    const Pcm firstAlone = Alone(first, RenderRate);
    const Pcm secondAlone = Alone(second, RenderRate);
    const int bound = std::max(LargestStep(firstAlone), LargestStep(secondAlone));
    std::printf("largest step: %d captured, %d in the tunes' own first seconds\n", LargestStep(heard), bound);
    EXPECT_LE(LargestStep(heard), bound);
    const Pcm firstStart = Slice(firstAlone, 0, RenderRate / 4);
    const Pcm secondStart = Slice(secondAlone, 0, RenderRate / 4);
    const long firstAt = Find(heard, firstStart, 0);
    ASSERT_GE(firstAt, 0) << "tune 1 from its first row";
    const long secondAt = Find(heard, secondStart, firstAt);
    ASSERT_GT(secondAt, firstAt) << "tune 2 from its first row after the switch";
    const long againAt = Find(heard, secondStart, secondAt + 1);
    ASSERT_GT(againAt, secondAt) << "tune 2 from its first row again after the sound came back on";
    // Between the two starts of tune 2 the mute left a stretch of silence.
    long silent = 0;
    long longest = 0;
    long mutedAt = 0;
    for (long frame = secondAt; frame < againAt; ++frame) {
        const std::size_t at = static_cast<std::size_t>(2 * frame);
        silent = heard[at] == 0 && heard[at + 1] == 0 ? silent + 1 : 0;
        if (silent > longest) {
            longest = silent;
            mutedAt = frame - silent + 1;
        }
    }
    EXPECT_GT(longest, RenderRate / 5);
    // Before the silence and before tune 2 the sound fades: its last millisecond is at most a tenth as loud as
    // the ten before. A cut ends at full level.
    for (const auto& [name, at] : {std::pair<const char*, long>{"the switch", secondAt}, {"the mute", mutedAt}}) {
        const int before = PeakBetween(heard, at - RenderRate * 11 / 1000, at - RenderRate / 1000);
        const int last = PeakBetween(heard, at - RenderRate / 1000, at);
        std::printf("%s: peak %d in the last millisecond, %d in the ten before\n", name, last, before);
        EXPECT_GT(before, 0) << name;
        EXPECT_LE(10 * last, before) << name;
    }
}

}  // namespace
