// Relative luminance and contrast as the web's accessibility guidelines define them, on 0x00RRGGBB pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

inline double Luminance(std::uint32_t p) {
    const auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p >> 16 & 0xFF) + 0.7152 * linear(p >> 8 & 0xFF) + 0.0722 * linear(p & 0xFF);
}

// Of two luminances, either way round: 1 to 21.
inline double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }
