// Song sources as an editor might write them by mistake: the reader, the synthesis and the writer must end in
// a module that reads back within the limits, or in an error, and never crash, hang or run out of memory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text.h"
#include "xm_file.h"
#include "xmc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Limits limits;
    std::vector<std::uint8_t> module;
    try {
        module = BuildModule(SplitLines(std::string(reinterpret_cast<const char*>(data), size)), limits);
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
