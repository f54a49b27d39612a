// The preview's input scripts, as an editor might write them by mistake, split into lines as the preview
// reads a file.
#include <cstdint>
#include <string>
#include <vector>

#include "common/input_file.h"
#include "editor/preview/input_script.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::Reset();
    std::vector<std::string> lines;
    InputProblem problem;
    if (!SplitTextLines(std::string(reinterpret_cast<const char*>(data), size), ScriptBound, lines, problem)) return 0;
    std::string error;
    ScriptInput("fuzz", lines, error);
    return 0;
}
