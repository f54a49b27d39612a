// Frame costs and the start-up, each against a plain copy of the 1.92 MB frame buffer measured in the same
// run, and the player's mixing against real time.
#include <benchmark/benchmark.h>
#include <xmp.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/driver.h"
#include "gfx/font.h"
#include "music/embedded_tunes.h"
#include "gfx/screen.h"
#include "pages/content.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "platform/headless/headless.h"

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
BENCHMARK(PlainCopy)->Repetitions(7)->ReportAggregatesOnly(true);

void Restore(benchmark::State& state) {
    DecodeBackground();
    for (auto _ : state) {
        RestoreBackground();
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Restore)->Repetitions(7)->ReportAggregatesOnly(true);

// The costliest page view: a screenful of full 80-character lines with three rainbow rules and three bars.
void PageViewFrame(benchmark::State& state) {
    InitFontTables();
    DecodeBackground();
    const std::string text(80, 'W');
    for (int i = 0; i < 40; ++i) PageLines[i] = i % 12 == 4 ? "<H6>" : i % 12 == 9 ? "<H10>" : text.c_str();
    PageLines[40] = "<END>";
    PageLineCount = 40;
    for (int i = 0; i < 40; ++i) LineColourTable[i][ShownPage] = static_cast<std::uint8_t>(1 + i % 8);
    SubLineOffset = -12;
    for (auto _ : state) {
        RestoreBackground();
        RainbowPhase += 14;
        DrawPageView(0);
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PageViewFrame)->Repetitions(7)->ReportAggregatesOnly(true);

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
BENCHMARK(StartUpToFirstPresent)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// A second of tune 1 as the player mixes it: 44100 stereo frames through libxmp with spline interpolation.
void MixOneSecond(benchmark::State& state) {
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
BENCHMARK(MixOneSecond)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Prints each figure's median as a ratio to the plain copy's median from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_name.function_name == "PlainCopy") {
                copySeconds = seconds;
            } else {
                figures.emplace_back(run.run_name.function_name, seconds);
            }
        }
    }
    // Audio is held against the second it lasts, pictures against the copy.
    void PrintSummary() const {
        for (const auto& [name, seconds] : figures) {
            if (name == "MixOneSecond") {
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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
