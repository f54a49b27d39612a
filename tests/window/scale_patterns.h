// Test pictures for the scaling of the real window, and what a screenshot of each must show.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// "rulesK" (K 0..3): white one-pixel vertical rules on black at every column c with c % 4 == K, so that
// four pictures put a rule at every column. "columns", "rows": stripes one pixel wide of pure red, green
// and blue in turn across, or down. "checks": a fine pattern of 1 x 1, 2 x 2 and 3 x 3 squares in many
// colours, to compare a whole-number enlargement with, pixel for pixel.
inline std::uint32_t CheckPixel(int x, int y) {
    const int size = 1 + (x / 100 + y / 100) % 3;
    const std::uint32_t odd = static_cast<std::uint32_t>((x / size + y / size) % 2);
    return odd != 0 ? 0xFFFFFFu ^ static_cast<std::uint32_t>(x * 331 + y * 7919) % 0x1000000u
                    : static_cast<std::uint32_t>(x * 97 + y * 13) % 0x1000000u;
}

inline bool DrawPattern(const std::string& name, std::uint32_t* picture) {
    constexpr std::uint32_t Primaries[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            std::uint32_t& p = picture[x + 800 * y];
            if (name.size() == 6 && name.compare(0, 5, "rules") == 0 && name[5] >= '0' && name[5] <= '3')
                p = x % 4 == name[5] - '0' ? 0xFFFFFFu : 0;
            else if (name == "columns")
                p = Primaries[x % 3];
            else if (name == "rows")
                p = Primaries[y % 3];
            else if (name == "checks")
                p = CheckPixel(x, y);
            else
                return false;
        }
    return true;
}
