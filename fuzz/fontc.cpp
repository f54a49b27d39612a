// The font source, as an editor might break it: any bytes, split into lines as fontc reads them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "font_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (end < text.size() || !line.empty()) lines.push_back(line);
        at = end + 1;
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
