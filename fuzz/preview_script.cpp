// The preview's input scripts, as an editor might write them by mistake.
#include <cstdint>
#include <sstream>
#include <string>

#include "editor/preview/input_script.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::Reset();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    ScriptInput("fuzz", in, error);
    return 0;
}
