// The program's frames, the presenting of them and the start-up, each as a number of plain copies of the
// 480000-word frame buffer timed in the same run: a copy from the cache (hot) and one from memory after
// the caches were flushed (cold), as the program's copies are after a frame's sleep. And the player's
// mixing against real time. Ends with a summary line a figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/driver.h"
#include "app/splash.h"
#include "gfx/screen.h"
#include "music/embedded_tunes.h"
#include "pages/content.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "platform/common/displayed_picture.h"
#include "platform/common/module_render.h"
#include "platform/framebuffer_window.h"
#include "platform/headless/headless.h"
#include "ui/meter.h"
#include "ui/pointer.h"

namespace {

// The baseline: 480000 words from one static array to another, as the frame buffer and the pictures are.
std::uint32_t CopyFrom[ScreenPixels];
std::uint32_t CopyTo[ScreenPixels];
// Written through between the cold copy and the work, so that both find nothing of theirs in the caches.
std::vector<std::uint32_t> Flush(16 << 20);

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void FlushCaches() {
    for (std::size_t i = 0; i < Flush.size(); i += 16) ++Flush[i];
    benchmark::ClobberMemory();
}

// Times a piece of work, with a cold and a hot copy right before it, so that each ratio pairs figures
// taken a moment apart: on a shared machine the copy's own speed drifts by a factor of two.
template <typename Work>
void Paired(benchmark::State& state, Work work) {
    double workSeconds = 0;
    double hotSeconds = 0;
    double coldSeconds = 0;
    for (auto _ : state) {
        FlushCaches();
        const Clock::time_point cold = Clock::now();
        std::memcpy(CopyTo, CopyFrom, sizeof CopyTo);
        benchmark::ClobberMemory();
        const Clock::time_point hot = Clock::now();
        std::memcpy(CopyTo, CopyFrom, sizeof CopyTo);
        benchmark::DoNotOptimize(CopyTo);
        benchmark::ClobberMemory();
        const Clock::time_point start = Clock::now();
        work();
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        state.SetIterationTime(Seconds(start, done));
        workSeconds += Seconds(start, done);
        coldSeconds += Seconds(cold, hot);
        hotSeconds += Seconds(hot, start);
    }
    state.counters["copies"] = workSeconds / hotSeconds;
    state.counters["coldCopies"] = workSeconds / coldSeconds;
}

// The program as it stands when the splash has gone: started up on the scripted platform, interactive.
void Interface(int page) {
    headless::Reset();
    StartUp();
    DissolveStep = 100;
    CurrentPage = ShownPage = page;
    LoadPage(page);
}

// One frame of the main loop as the program runs it, the present step included.
void ProgramFrame() {
    DrawMainFrame();
    platform::Present(FrameBuffer);
}

// A long page of full 80-character lines in every colour with a rainbow rule and a bar every six lines, so
// that wherever the view stands several of each are in it: the costliest page view there can be.
std::vector<std::string> WorstPageLines;
void WorstPage() {
    WorstPageLines.assign(6, std::string(80, 'W'));
    WorstPageLines[2] = "<H6>";
    WorstPageLines[4] = "<H10>";
    for (int i = 1; i < 460; ++i) {
        PageLines[i] = WorstPageLines[static_cast<std::size_t>(i % 6)].c_str();
        LineColourTable[i][ShownPage] = static_cast<std::uint8_t>(1 + i % 8);
    }
    PageLines[460] = "<END>";
    PageLineCount = 460;
    TopLine = 100;
    SubLineOffset = -6;
}

// Every glow lit, the slider glowing, a page switch closing over the view, and a wheel step taken in the
// same frame, each frame the other way.
void WorstFrame(benchmark::State& state) {
    Interface(5);
    WorstPage();
    headless::ScriptMouseMove(1, 770, 300);
    ProgramFrame();
    int step = 1;
    Paired(state, [&step] {
        for (int i = 1; i <= HotspotCount; ++i) HotspotTable.glow[i] = 125;
        SliderGlow = 125;
        PageAnimState = 1;
        PageAnimExtent = 193;
        headless::ScriptWheel(headless::PresentCount() + 1, step = -step);
        ProgramFrame();
    });
}

// Half way through the splash's thinning over the interface.
void FadeOutFrame(benchmark::State& state) {
    Interface(1);
    Paired(state, [] {
        DissolveStep = 50;
        ProgramFrame();
    });
}

void PageSwitchFrame(benchmark::State& state) {
    Interface(1);
    Paired(state, [] {
        PageAnimState = 1;
        PageAnimExtent = 193;
        ProgramFrame();
    });
}

void OrdinaryFrame(benchmark::State& state) {
    Interface(1);
    Paired(state, [] { ProgramFrame(); });
}

// Held glows blended again and again although nothing changes: the pointer rests on a page button.
void GlowingFrame(benchmark::State& state) {
    Interface(1);
    headless::ScriptMouseMove(1, 156, 85);
    Paired(state, [] {
        for (int i = 1; i <= HotspotCount; ++i) HotspotTable.glow[i] = 125;
        ProgramFrame();
    });
}

// The level meter alone, as a frame draws it while the tune plays on: the player's channels read, the bars
// stepped and their segments drawn. Two seconds into the tune, where all its channels sound.
void MeterLayer(benchmark::State& state) {
    Interface(1);
    for (int frame = 0; frame < 120; ++frame) ProgramFrame();
    Paired(state, [] { DrawLevelMeter(); });
}

void SplashAtStrideOne(benchmark::State& state) {
    Interface(1);
    DissolveStep = 1;
    Paired(state, [] { DissolveCopy(); });
}

// The restore is a plain copy: a check on the baseline.
void RestoreFrame(benchmark::State& state) {
    Interface(1);
    Paired(state, [] { RestoreBackground(); });
}

// Everything from the program's entry to its first Present, which the scripted platform stops.
void StartUpToFirstPresent(benchmark::State& state) {
    Paired(state, [] {
        headless::Reset();
        headless::SetFrameLimit(0);
        try {
            RunProgram();
        } catch (const headless::FrameLimitExceeded&) {}
    });
}

// Two frames of the program in turn: at rest on page 1 (the ticker and the rainbow move), or holding
// Down on page 5.
std::vector<std::vector<std::uint32_t>> FramePair(bool scrolling) {
    Interface(scrolling ? 5 : 1);
    std::vector<std::vector<std::uint32_t>> frames;
    for (int i = 0; i < 2; ++i) {
        if (scrolling) ScrollStepDown();
        ProgramFrame();
        frames.emplace_back(FrameBuffer, FrameBuffer + ScreenPixels);
    }
    return frames;
}

// The SDL platform's presenting of those frames on a display of that size, as the web page presents them
// too: each row compared with the picture shown, then the changed rows copied, or scaled, into memory as
// large as the window's surface.
void Presenting(benchmark::State& state, bool scrolling, int displayWidth, int displayHeight) {
    const std::vector<std::vector<std::uint32_t>> frames = FramePair(scrolling);
    platform::DisplayedPicture displayed;
    displayed.Open(ScreenWidth, ScreenHeight);
    displayed.Place(displayWidth, displayHeight);
    const platform::Fit& fit = displayed.Placed();
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(displayWidth) *
                                       static_cast<std::size_t>(displayHeight));
    std::uint32_t* origin = surface.data() + static_cast<std::ptrdiff_t>(fit.y) * displayWidth + fit.x;
    std::size_t next = 0;
    Paired(state, [&] {
        benchmark::DoNotOptimize(displayed.Show(frames[next].data(), false, origin, displayWidth));
        next = 1 - next;
    });
}

// A second of tune 1 as the player mixes it, through the program's own renderer and its settings.
void SecondOfAudio(benchmark::State& state) {
    ModuleRender render;
    render.Load(EmbeddedTuneTable[1].bytes, *EmbeddedTuneTable[1].size);
    std::vector<std::int16_t> buffer(RenderRate * 2);
    for (auto _ : state) {
        render.Mix(buffer.data(), RenderRate);
        benchmark::DoNotOptimize(buffer.data());
    }
}

const char* const AudioName = "a second of audio";

// Prints each figure's median: audio against the second it lasts, the rest as copies of the frame buffer.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const auto counter = [&run](const char* name) {
                const auto found = run.counters.find(name);
                return found == run.counters.end() ? 0.0 : found->second.value;
            };
            figures.push_back({run.run_name.function_name, seconds, counter("copies"), counter("coldCopies")});
        }
    }
    void PrintSummary() const {
        for (const Figure& figure : figures) {
            if (figure.name == AudioName) {
                std::printf("%s: %.4fx real time (%.3f ms)\n", figure.name.c_str(), figure.seconds,
                            figure.seconds * 1000.0);
            } else {
                std::printf("%s: %.2fx copy, %.2fx cold copy (%.3f ms)\n", figure.name.c_str(), figure.copies,
                            figure.coldCopies, figure.seconds * 1000.0);
            }
        }
    }

private:
    struct Figure {
        std::string name;
        double seconds;
        double copies;
        double coldCopies;
    };
    std::vector<Figure> figures;
};

}  // namespace

// By default every figure is the median of three runs of a fixed number of iterations, which the cache
// flush before each, not the work, makes take their time: `make bench` ends within a minute. --long
// (make bench BENCH_LONG=1) gives each figure seven runs of half a second of work each.
constexpr int QuickRepetitions = 3;
constexpr int QuickFrameIterations = 60;
constexpr int QuickAudioIterations = 20;
constexpr int LongRepetitions = 7;

int main(int argc, char** argv) {
    bool quick = true;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--long") == 0) {
            quick = false;
        } else {
            arguments.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    std::fill(std::begin(CopyFrom), std::end(CopyFrom), 0x00102030u);
    const std::pair<const char*, void (*)(benchmark::State&)> figures[] = {
        {"worst frame", WorstFrame},
        {"fade-out frame", FadeOutFrame},
        {"page-switch frame", PageSwitchFrame},
        {"ordinary frame", OrdinaryFrame},
        {"frame with glows held", GlowingFrame},
        {"splash at stride 1", SplashAtStrideOne},
        {"background restore", RestoreFrame},
        {"start-up to the first Present", StartUpToFirstPresent},
        {"presenting at rest, 800x600", [](benchmark::State& s) { Presenting(s, false, 800, 600); }},
        {"presenting at rest, 2560x1440", [](benchmark::State& s) { Presenting(s, false, 2560, 1440); }},
        {"presenting a scroll, 800x600", [](benchmark::State& s) { Presenting(s, true, 800, 600); }},
        {"presenting a scroll, 2560x1440", [](benchmark::State& s) { Presenting(s, true, 2560, 1440); }}};
    const int repetitions = quick ? QuickRepetitions : LongRepetitions;
    for (const auto& [name, function] : figures) {
        benchmark::internal::Benchmark* figure = benchmark::RegisterBenchmark(name, function)
                                                     ->UseManualTime()
                                                     ->Unit(benchmark::kMicrosecond)
                                                     ->Repetitions(repetitions)
                                                     ->ReportAggregatesOnly(true);
        if (quick) figure->Iterations(QuickFrameIterations);
    }
    // A few microseconds of work would take the flushes before it a million times: a fixed count instead.
    benchmark::RegisterBenchmark("level meter", MeterLayer)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(200)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);
    benchmark::internal::Benchmark* audio = benchmark::RegisterBenchmark(AudioName, SecondOfAudio)
                                                ->Unit(benchmark::kMillisecond)
                                                ->Repetitions(repetitions)
                                                ->ReportAggregatesOnly(true);
    if (quick) audio->Iterations(QuickAudioIterations);
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
