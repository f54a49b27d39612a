#include "pages/page_view.h"

#include <algorithm>
#include <cmath>

#include "gfx/font.h"
#include "gfx/screen.h"
#include "pages/content.h"
#include "pages/markup.h"
#include "pages/scroll.h"

std::int32_t RainbowPhase = 0;

namespace {

constexpr int LinePitch = 12;
constexpr int ClipRight = TextBoxX + TextBoxWidth;
constexpr int ClipBottom = TextBoxY + TextBoxHeight;
constexpr int VisitLimit = ClipBottom + LinePitch;
constexpr int RuleLeft = TextBoxX + 1;
constexpr int RuleWidth = TextBoxWidth - 1;
constexpr int GradientRamp = 250;

// Rules are drawn only strictly inside the box's rows, unlike text.
bool RuleRowVisible(int row) { return row > TextBoxY && row < ClipBottom; }

std::uint32_t GradientPixel(int rule, std::uint32_t v) {
    switch (rule) {
        case 2: return v << 16 | v << 8 | v;
        case 3: return v << 16;
        case 4: return v << 8;
        default: return v;
    }
}

std::uint32_t BarPixel(int rule, std::uint32_t v) {
    switch (rule) {
        case 7: return v << 16;
        case 8: return v << 8;
        case 9: return v;
        case 10: return v << 16 | v << 8;
        case 11: return v << 16 | v;
        case 12: return v << 8 | v;
        default: return v << 16 | v << 8 | v;
    }
}

std::uint32_t RainbowChannel(double angle) { return static_cast<std::uint32_t>(std::nearbyint(std::sin(angle) * 124 + 125)); }

// The rainbow row of the frame's phase; every rainbow rule of a frame is the same row.
struct RainbowRow {
    bool ready = false;
    std::uint32_t pixels[RuleWidth];
};

void DrawOnePixelRule(int rule, int y, RainbowRow& rainbow) {
    const int row = y + 6;
    if (!RuleRowVisible(row)) return;
    std::uint32_t* out = &FrameBuffer[RuleLeft + row * ScreenWidth];
    if (rule == 1) {
        for (int j = 0; j < RuleWidth; ++j) out[j] = 0xFFFFFF;
    } else if (rule == 6) {
        if (!rainbow.ready) {
            for (int j = 0; j < RuleWidth; ++j) {
                const double t = static_cast<double>(j) + static_cast<double>(RainbowPhase);
                rainbow.pixels[j] = RainbowChannel(0.002 * t) << 16 | RainbowChannel(0.003 * t) << 8 | RainbowChannel(0.001 * t);
            }
            rainbow.ready = true;
        }
        std::copy(rainbow.pixels, rainbow.pixels + RuleWidth, out);
    } else {
        std::uint32_t v = 0;
        for (int j = 0; j < RuleWidth; ++j) {
            if (j < GradientRamp) ++v;
            if (j > TextBoxWidth - GradientRamp) --v;
            out[j] = GradientPixel(rule, v);
        }
    }
}

void DrawBar(int rule, int y) {
    std::uint32_t v = 50;
    for (int row = y + 3; row <= y + 9; ++row) {
        if (RuleRowVisible(row)) {
            const std::uint32_t pixel = BarPixel(rule, v);
            std::uint32_t* out = &FrameBuffer[RuleLeft + row * ScreenWidth];
            for (int j = 0; j < RuleWidth; ++j) out[j] = pixel;
        }
        if (row < y + 6) v += 50;
        else v -= 50;
    }
}

}  // namespace

void DrawPageView(int firstLine) {
    RainbowRow rainbow;
    int y = SubLineOffset + TextBoxY - LinePitch;
    for (int i = firstLine; y < VisitLimit && i < PageLineCount; ++i, y += LinePitch) {
        const char* line = PageLines[i];
        const int rule = RuleOf(line);
        if (rule == 0) {
            DrawText(TextBoxX + 5, y, line, TextBoxX, ClipRight, TextBoxY, ClipBottom, LineColourTable[i][ShownPage]);
        } else if (rule <= 6) {
            DrawOnePixelRule(rule, y, rainbow);
        } else {
            DrawBar(rule, y);
        }
    }
}

void ResetPageViewState() { RainbowPhase = 0; }
