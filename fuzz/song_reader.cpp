// Song sources as an editor might write them by mistake, split into lines as xmc reads a file: the reader, the
// synthesis and the writer must end in a module that reads back within the limits, or in an error, and never crash,
// hang or run out of memory.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/input_file.h"
#include "text.h"
#include "xm_file.h"
#include "xmc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Instrumented, a whole song's synthesis budget takes longer than the fuzzer's timeout: a sixteenth of
    // it takes the same paths, the budget's own check among them.
    Limits limits;
    limits.synthesisSteps /= 16;
    std::vector<std::string> lines;
    InputProblem problem;
    if (!SplitTextLines(std::string(reinterpret_cast<const char*>(data), size), SongBound, lines, problem)) return 0;
    std::vector<std::uint8_t> module;
    try {
        module = BuildModule(lines, limits);
    } catch (const SongError&) {
        return 0;
    }
    try {
        ReadXm(module);
    } catch (const SongError&) {
        std::abort();
    }
    if (module.size() > limits.moduleBytes) std::abort();
    return 0;
}
