// The font source, as an editor might break it: any bytes, split into lines as fontc reads a file.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/input_file.h"
#include "font_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    InputProblem problem;
    if (!SplitTextLines(std::string(reinterpret_cast<const char*>(data), size), FontSourceBound, lines, problem)) {
        if (problem.message.empty()) __builtin_trap();
        return 0;
    }
    std::vector<unsigned char> strip;
    FontSourceError error;
    const bool compiled = CompileFont(lines, strip, error);
    // A strip is whole; a refusal names a line of the source, from 1, and says why.
    const bool sound = compiled ? strip.size() == static_cast<std::size_t>(FontStripBytes)
                                : error.line >= 1 &&
                                      static_cast<std::size_t>(error.line) <= std::max<std::size_t>(1, lines.size()) &&
                                      !error.message.empty();
    if (!sound) __builtin_trap();
    return 0;
}
