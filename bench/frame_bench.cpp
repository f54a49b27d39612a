// The frame's costs and the start-up, each against a plain copy of the 480000-word frame buffer measured
// in the same run, and the player's mixing against real time. Ends with one summary line a figure.
#include <benchmark/benchmark.h>
#include <xmp.h>

#include <cstdio>
#include <cstring>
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
#include "ui/pointer.h"

namespace {

void PlainCopy(benchmark::State& state) {
    std::vector<std::uint32_t> from(ScreenPixels, 0x00102030u);
    std::vector<std::uint32_t> to(ScreenPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), ScreenPixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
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

// Every glow lit, the slider glowing, the text push-scrolled with the pointer at the anchor.
void WorstFrame(benchmark::State& state) {
    Interface(5);
    WorstPage();
    headless::ScriptMouseMove(1, 400, 300);
    headless::ScriptButton(1, true);
    platform::Present(FrameBuffer);
    for (auto _ : state) {
        for (int i = 1; i <= HotspotCount; ++i) HotspotTable.glow[i] = 125;
        SliderGlow = 125;
        TopLine = 100;
        DrawMainFrame();
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
    }
}

void PageSwitchFrame(benchmark::State& state) {
    Interface(1);
    for (auto _ : state) {
        PageAnimState = 1;
        PageAnimExtent = 193;
        CurrentPage = 1;
        DrawMainFrame();
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
    }
}

void OrdinaryFrame(benchmark::State& state) {
    Interface(1);
    for (auto _ : state) {
        DrawMainFrame();
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
    }
}

void SplashAtStrideOne(benchmark::State& state) {
    Interface(1);
    DissolveStep = 1;
    for (auto _ : state) {
        DissolveCopy();
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
    }
}

// Everything from the program's entry to its first Present, which the scripted platform stops.
void StartUpToFirstPresent(benchmark::State& state) {
    for (auto _ : state) {
        headless::Reset();
        headless::SetFrameLimit(0);
        try {
            RunProgram();
        } catch (const headless::FrameLimitExceeded&) {
        }
        benchmark::ClobberMemory();
    }
}

// A second of tune 1 as the player mixes it: 44100 stereo frames through libxmp with spline interpolation.
void SecondOfAudio(benchmark::State& state) {
    xmp_context context = xmp_create_context();
    xmp_load_module_from_memory(context, Tune1Xm, static_cast<long>(Tune1XmSize));
    xmp_start_player(context, 44100, 0);
    xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
    std::vector<std::int16_t> buffer(44100 * 2);
    for (auto _ : state) {
        xmp_play_buffer(context, buffer.data(), static_cast<int>(buffer.size() * sizeof(std::int16_t)), 0);
        benchmark::DoNotOptimize(buffer.data());
    }
    xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
}

const char* const CopyName = "plain copy";
const char* const AudioName = "a second of audio";

// Prints each figure's median: audio against the second it lasts, the rest against the copy.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_name.function_name == CopyName) {
                copySeconds = seconds;
            } else {
                figures.emplace_back(run.run_name.function_name, seconds);
            }
        }
    }
    void PrintSummary() const {
        for (const auto& [name, seconds] : figures) {
            if (name == AudioName) {
                std::printf("%s: %.4fx real time (%.3f ms)\n", name.c_str(), seconds, seconds * 1000.0);
            } else {
                std::printf("%s: %.2fx copy (%.3f ms)\n", name.c_str(), seconds / copySeconds, seconds * 1000.0);
            }
        }
    }

private:
    double copySeconds = 0.0;
    std::vector<std::pair<std::string, double>> figures;
};

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, void (*)(benchmark::State&)> figures[] = {
        {CopyName, PlainCopy},
        {"worst frame", WorstFrame},
        {"page-switch frame", PageSwitchFrame},
        {"ordinary frame", OrdinaryFrame},
        {"splash at stride 1", SplashAtStrideOne},
        {"start-up to the first Present", StartUpToFirstPresent},
        {AudioName, SecondOfAudio}};
    for (const auto& [name, function] : figures)
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
