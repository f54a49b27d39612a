// The per-frame background restore against a plain copy of the same 1.92 MB, measured in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/screen.h"

namespace {

void PlainCopy(benchmark::State& state) {
    std::vector<std::uint32_t> from(ScreenPixels, 0x00102030u);
    // Filled with zeros here, so the memory is already touched before the timed copies start.
    std::vector<std::uint32_t> to(ScreenPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), ScreenPixels * sizeof(std::uint32_t));
        // Together with the clobber below, this makes the copied words count as used, so the
        // compiler cannot drop the copy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainCopy);

void Restore(benchmark::State& state) {
    // Decoded once outside the timed loop, so only the restore itself is measured.
    DecodeBackground();
    for (auto _ : state) {
        RestoreBackground();
        benchmark::DoNotOptimize(FrameBuffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Restore);

// Prints each figure as a ratio to the plain copy measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double perIteration = run.GetAdjustedRealTime();
            // The name has to match the registered function's; its time becomes the divisor
            // instead of a printed figure.
            if (run.benchmark_name() == "PlainCopy") copyTime = perIteration;
            else figures.emplace_back(run.benchmark_name(), perIteration);
        }
    }
    void PrintSummary() const {
        // Divided only after all runs are in, so the order of registration does not matter. A copy
        // of 200 and a restore of 210 print as 1.05x.
        for (const auto& [name, time] : figures) std::printf("%s: %.2fx copy\n", name.c_str(), time / copyTime);
    }

private:
    double copyTime = 0.0;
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
