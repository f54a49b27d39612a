// The frame's costs and the start-up, each as a number of plain copies of the 480000-word frame buffer timed
// alongside it in the same run, and the player's mixing against real time. Ends with a summary line a figure.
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
#include "pages/scroll.h"
#include "platform/framebuffer_window.h"
#include "platform/headless/headless.h"
#include "platform/sdl/module_render.h"
#include "ui/pointer.h"

namespace {

// The baseline: 480000 words from one static array to another, as the frame buffer and the pictures are.
std::uint32_t CopyFrom[ScreenPixels];
std::uint32_t CopyTo[ScreenPixels];

using Clock = std::chrono::steady_clock;

// Times one piece of work and, right before it, the plain copy, so that each ratio pairs two figures
// taken a moment apart: on a shared machine the copy's own speed drifts by a factor of two.
template <typename Work>
void Paired(benchmark::State& state, Work work) {
    double workSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::memcpy(CopyTo, CopyFrom, sizeof CopyTo);
        benchmark::DoNotOptimize(CopyTo);
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        work();
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        const double seconds = std::chrono::duration<double>(done - copied).count();
        state.SetIterationTime(seconds);
        workSeconds += seconds;
        copySeconds += std::chrono::duration<double>(copied - start).count();
    }
    state.counters["copies"] = workSeconds / copySeconds;
}

// The program as it stands when the splash has gone: started up on the scripted platform, interactive.
void Interface(int page) {
    headless::Reset();
    StartUp();
    DissolveStep = 100;
    CurrentPage = ShownPage = page;
    LoadPage(page);
}

// A screenful of full 80-character lines in every colour, with three rainbow rules and three bars: the
// costliest page view there can be.
std::vector<std::string> WorstPageLines;
void WorstPage() {
    WorstPageLines.assign(40, std::string(80, 'W'));
    for (int i = 0; i < 40; ++i) {
        if (i % 12 == 4) WorstPageLines[static_cast<std::size_t>(i)] = "<H6>";
        if (i % 12 == 9) WorstPageLines[static_cast<std::size_t>(i)] = "<H10>";
        PageLines[i] = WorstPageLines[static_cast<std::size_t>(i)].c_str();
        LineColourTable[i][ShownPage] = static_cast<std::uint8_t>(1 + i % 8);
    }
    for (int i = 40; i < 460; ++i) PageLines[i] = WorstPageLines[0].c_str();
    PageLines[460] = "<END>";
    PageLineCount = 460;
    TopLine = 100;
    SubLineOffset = -12;
}

// Every glow lit, the slider glowing, the text push-scrolled with the pointer at the anchor, and the page
// a line further on each frame, so none of it can be kept from the frame before.
void WorstFrame(benchmark::State& state) {
    Interface(5);
    WorstPage();
    headless::ScriptMouseMove(1, 400, 300);
    headless::ScriptButton(1, true);
    platform::Present(FrameBuffer);
    Paired(state, [] {
        for (int i = 1; i <= HotspotCount; ++i) HotspotTable.glow[i] = 125;
        SliderGlow = 125;
        TopLine = TopLine == 100 ? 101 : 100;
        DrawMainFrame();
    });
}

void PageSwitchFrame(benchmark::State& state) {
    Interface(1);
    Paired(state, [] {
        PageAnimState = 1;
        PageAnimExtent = 193;
        CurrentPage = 1;
        DrawMainFrame();
    });
}

void OrdinaryFrame(benchmark::State& state) {
    Interface(1);
    Paired(state, [] { DrawMainFrame(); });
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

// A second of tune 1 as the player mixes it, through the program's own renderer and its settings.
void SecondOfAudio(benchmark::State& state) {
    ModuleRender render;
    render.Load(Tune1Xm, Tune1XmSize);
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
            const auto copies = run.counters.find("copies");
            figures.push_back(
                {run.run_name.function_name, seconds, copies == run.counters.end() ? 0.0 : copies->second.value});
        }
    }
    void PrintSummary() const {
        for (const Figure& figure : figures) {
            if (figure.name == AudioName) {
                std::printf("%s: %.4fx real time (%.3f ms)\n", figure.name.c_str(), figure.seconds,
                            figure.seconds * 1000.0);
            } else {
                std::printf("%s: %.2fx copy (%.3f ms)\n", figure.name.c_str(), figure.copies, figure.seconds * 1000.0);
            }
        }
    }

private:
    struct Figure {
        std::string name;
        double seconds;
        double copies;
    };
    std::vector<Figure> figures;
};

}  // namespace

int main(int argc, char** argv) {
    std::fill(std::begin(CopyFrom), std::end(CopyFrom), 0x00102030u);
    const std::pair<const char*, void (*)(benchmark::State&)> figures[] = {
        {"worst frame", WorstFrame},          {"page-switch frame", PageSwitchFrame},
        {"ordinary frame", OrdinaryFrame},    {"splash at stride 1", SplashAtStrideOne},
        {"background restore", RestoreFrame}, {"start-up to the first Present", StartUpToFirstPresent}};
    for (const auto& [name, function] : figures)
        benchmark::RegisterBenchmark(name, function)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(AudioName, SecondOfAudio)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
