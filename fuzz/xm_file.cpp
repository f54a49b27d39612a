// Modules as a tracker, a damaged disk or a hostile file might hand them over: the check must take them or
// name what is wrong, and never crash, hang or reach for memory the file does not justify.
#include <cstdint>
#include <vector>

#include "text.h"
#include "xmc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        CheckModule(bytes, Limits{});
    } catch (const SongError&) {}
    return 0;
}
