// Reads a button's label back from a picture: the pixels that stand out from its face, against text set in the
// program's own font, so a button that shows anything but its page's name, one character or one pixel off, is
// caught.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "support/contrast.h"

namespace button_label {

// How text set at an advance compares with the label: the pixels that differ once the two are aligned.
struct Reading {
    int advance = 0;
    int wrong = -1;  // -1: nothing to compare
};

// The label is what stands at least 2:1 from the face's median, darker or lighter, inside the control less
// its two-pixel rim; the text is the font's ink of the upper half of its grey ramp. InitFontTables first.
inline Reading ReadLabel(const std::uint32_t* picture, int left, int top, int right, int bottom,
                         const std::string& text) {
    left += 2, top += 2, right -= 2, bottom -= 2;
    const int width = right - left + 1, height = bottom - top + 1;
    std::vector<double> all;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) all.push_back(Luminance(picture[x + 800 * y]));
    std::vector<double> sorted = all;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double face = sorted[sorted.size() / 2];
    std::vector<bool> label(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) label[i] = Contrast(all[i], face) >= 2.0;

    const auto bounds = [](const std::vector<bool>& ink, int w) {
        int x0 = w, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (std::size_t i = 0; i < ink.size(); ++i)
            if (ink[i]) {
                const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        return std::vector<int>{x0, y0, x1, y1};
    };
    const std::vector<int> seen = bounds(label, width);
    Reading best;
    if (seen[2] < 0) return best;
    for (int advance = 7; advance <= 9; ++advance) {
        const int setWidth = static_cast<int>(text.size()) * advance + GlyphWidth;
        std::vector<bool> set(static_cast<std::size_t>(setWidth * GlyphHeight));
        for (std::size_t c = 0; c < text.size(); ++c) {
            const int column = GlyphColumn(static_cast<unsigned char>(text[c]));
            for (int r = 0; r < GlyphHeight; ++r)
                for (int k = 0; k < GlyphWidth; ++k) {
                    const int level = FontStrip[r * FontStripWidth + column + k];
                    if (Palette[level * 3 + 1] >= 0x80)
                        set[static_cast<std::size_t>(static_cast<int>(c) * advance + k + r * setWidth)] = true;
                }
        }
        const std::vector<int> ink = bounds(set, setWidth);
        if (ink[2] < 0) continue;
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int sx = x - seen[0] + ink[0], sy = y - seen[1] + ink[1];
                const bool expected = sx >= 0 && sy >= 0 && sx < setWidth && sy < GlyphHeight &&
                                      set[static_cast<std::size_t>(sx + sy * setWidth)];
                wrong += expected != label[static_cast<std::size_t>(x + y * width)];
            }
        if (best.wrong < 0 || wrong < best.wrong) best = {advance, wrong};
    }
    return best;
}

}  // namespace button_label
