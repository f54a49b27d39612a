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

constexpr int ClipRight = TextBoxX + TextBoxWidth;
constexpr int ClipBottom = TextBoxY + TextBoxHeight;
constexpr int VisitLimit = ClipBottom + LinePitch;
constexpr int GradientRamp = 250;

// Rules are drawn only strictly inside the box's rows, unlike text.
bool RuleRowVisible(int row) { return row > TextBoxY && row < ClipBottom; }

std::uint32_t RainbowChannel(double angle) {
    return static_cast<std::uint32_t>(std::nearbyint(std::sin(angle) * 124 + 125));
}

std::uint32_t RainbowPixel(std::int64_t t) {
    const double at = static_cast<double>(t);
    return RainbowChannel(0.002 * at) << 16 | RainbowChannel(0.003 * at) << 8 | RainbowChannel(0.001 * at);
}

// The rainbow row of the last phase drawn. Pixel j shows position j + phase, so from one frame to the next
// the row moves left and only its new end is worked out.
struct RainbowRow {
    bool ready = false;
    std::int32_t phase = 0;
    std::uint32_t pixels[RuleWidth];
};
RainbowRow Rainbow;

const std::uint32_t* RainbowPixels() {
    const std::int64_t shift = static_cast<std::int64_t>(RainbowPhase) - Rainbow.phase;
    if (!Rainbow.ready || shift < 0 || shift >= RuleWidth) {
        for (int j = 0; j < RuleWidth; ++j) Rainbow.pixels[j] = RainbowPixel(std::int64_t{j} + RainbowPhase);
    } else if (shift > 0) {
        const int kept = RuleWidth - static_cast<int>(shift);
        std::copy(Rainbow.pixels + shift, Rainbow.pixels + RuleWidth, Rainbow.pixels);
        for (int j = kept; j < RuleWidth; ++j) Rainbow.pixels[j] = RainbowPixel(std::int64_t{j} + RainbowPhase);
    }
    Rainbow.ready = true;
    Rainbow.phase = RainbowPhase;
    return Rainbow.pixels;
}

void DrawOnePixelRule(const RuleKind& kind, int y) {
    const int row = y + 6;
    if (!RuleRowVisible(row)) return;
    std::uint32_t* out = &FrameBuffer[RuleLeft + row * ScreenWidth];
    if (kind.drawing == RuleDrawing::Solid) {
        for (int j = 0; j < RuleWidth; ++j) out[j] = kind.colour;
    } else if (kind.drawing == RuleDrawing::Rainbow) {
        const std::uint32_t* rainbow = RainbowPixels();
        std::copy(rainbow, rainbow + RuleWidth, out);
    } else {
        std::uint32_t v = 0;
        for (int j = 0; j < RuleWidth; ++j) {
            if (j < GradientRamp) ++v;
            if (j > TextBoxWidth - GradientRamp) --v;
            out[j] = v * kind.colour;
        }
    }
}

void DrawBar(const RuleKind& kind, int y) {
    std::uint32_t v = 50;
    for (int row = y + 3; row <= y + 9; ++row) {
        if (RuleRowVisible(row)) {
            const std::uint32_t pixel = v * kind.colour;
            std::uint32_t* out = &FrameBuffer[RuleLeft + row * ScreenWidth];
            for (int j = 0; j < RuleWidth; ++j) out[j] = pixel;
        }
        if (row < y + 6)
            v += 50;
        else
            v -= 50;
    }
}

}  // namespace

void DrawPageView(int firstLine) {
    int y = SubLineOffset + TextBoxY - LinePitch;
    for (int i = firstLine; y < VisitLimit && i < PageLineCount; ++i, y += LinePitch) {
        const char* line = PageLines[i];
        const int rule = RuleOf(line);
        if (rule == 0) {
            DrawText(PageTextX, y, line, TextBoxX, ClipRight, TextBoxY, ClipBottom, LineColourTable[i][ShownPage]);
        } else if (RuleIsBar(rule)) {
            DrawBar(RuleKindTable[rule - 1], y);
        } else {
            DrawOnePixelRule(RuleKindTable[rule - 1], y);
        }
    }
}

void ResetPageViewState() {
    RainbowPhase = 0;
    Rainbow.ready = false;
}
