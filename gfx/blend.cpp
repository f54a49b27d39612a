/*
 * Mixes one solid colour into a rectangle of FrameBuffer in place, two channels to a word.
 */
#include "gfx/blend.h"

#include <cstdint>

#include "gfx/screen.h"

void DrawBlendedBox(int x, int y, int width, int height, int alpha, int red, int green, int blue) {
    const std::uint32_t a = static_cast<std::uint32_t>(alpha);
    // Alpha must stay within 0..256, or this unsigned difference wraps.
    const std::uint32_t keep = 256u - a;
    // Red and blue blend in one word, green in another; no channel's sum reaches 65536, so none spills.
    const std::uint32_t boxRedBlue = (static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(blue)) * a;
    const std::uint32_t boxGreen = (static_cast<std::uint32_t>(green) << 8) * a;
    for (int r = 0; r <= height; ++r) {
        std::uint32_t* row = &FrameBuffer[x + (y + r) * ScreenWidth];
        for (int c = 0; c <= width; ++c) {
            const std::uint32_t p = row[c];
            // Each sum's result is its upper byte, kept by the mask: box red 140 at alpha 125 over
            // 0 gives 17500, and the final shift leaves 68.
            const std::uint32_t redBlue = (boxRedBlue + (p & 0x00FF00FFu) * keep) & 0xFF00FF00u;
            const std::uint32_t greenSum = (boxGreen + (p & 0x0000FF00u) * keep) & 0x00FF0000u;
            row[c] = (redBlue | greenSum) >> 8;
        }
    }
}
