// Frame costs and the start-up, each against a plain copy of the 1.92 MB frame buffer measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/driver.h"
#include "gfx/font.h"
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
    void PrintSummary() const {
        for (const auto& [name, seconds] : figures)
            std::printf("%s: %.2fx copy (%.3f ms)\n", name.c_str(), seconds / copySeconds, seconds * 1000.0);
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
