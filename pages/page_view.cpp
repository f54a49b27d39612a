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
    // The scaled sine stays within 1..249, so a channel never turns negative or spills into its
    // neighbour.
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
    // Subtracting in 64 bits keeps distant phases from overflowing. A shift of 0 reuses the row as
    // it is; a step back or a jump of a full width rebuilds it.
    const std::int64_t shift = static_cast<std::int64_t>(RainbowPhase) - Rainbow.phase;
    if (!Rainbow.ready || shift < 0 || shift >= RuleWidth) {
        for (int j = 0; j < RuleWidth; ++j) Rainbow.pixels[j] = RainbowPixel(std::int64_t{j} + RainbowPhase);
    } else if (shift > 0) {
        const int kept = RuleWidth - static_cast<int>(shift);
        // Copying forwards suits this overlap, as the destination starts before the source.
        std::copy(Rainbow.pixels + shift, Rainbow.pixels + RuleWidth, Rainbow.pixels);
        for (int j = kept; j < RuleWidth; ++j) Rainbow.pixels[j] = RainbowPixel(std::int64_t{j} + RainbowPhase);
    }
    Rainbow.ready = true;
    Rainbow.phase = RainbowPhase;
    return Rainbow.pixels;
}

// The pixels of a one-pixel rule at line y, its row y + 6; null where the row is not drawn.
std::uint32_t* RuleRow(int y) {
    const int row = y + 6;
    return RuleRowVisible(row) ? &FrameBuffer[RuleLeft + row * ScreenWidth] : nullptr;
}

void FillRamp(std::uint32_t* out, std::uint32_t colour) {
    std::uint32_t v = 0;
    for (int j = 0; j < RuleWidth; ++j) {
        if (j < GradientRamp) ++v;
        if (j > TextBoxWidth - GradientRamp) --v;
        out[j] = v * colour;
    }
}

void DrawBar(std::uint32_t colour, int y) {
    std::uint32_t v = 50;
    for (int row = y + 3; row <= y + 9; ++row) {
        if (RuleRowVisible(row)) {
            std::uint32_t* out = &FrameBuffer[RuleLeft + row * ScreenWidth];
            std::fill(out, out + RuleWidth, v * colour);
        }
        if (row < y + 6)
            v += 50;
        else
            v -= 50;
    }
}

// No default: a drawing RuleKindTable gains without its case here does not build.
void DrawRule(const RuleKind& kind, int y) {
    std::uint32_t* const row = RuleRow(y);
    switch (kind.drawing) {
        case RuleDrawing::Solid:
            if (row != nullptr) std::fill(row, row + RuleWidth, kind.colour);
            break;
        case RuleDrawing::Ramp:
            if (row != nullptr) FillRamp(row, kind.colour);
            break;
        case RuleDrawing::Rainbow:
            if (row != nullptr) {
                const std::uint32_t* rainbow = RainbowPixels();
                std::copy(rainbow, rainbow + RuleWidth, row);
            }
            break;
        case RuleDrawing::Bar: DrawBar(kind.colour, y); break;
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
        } else {
            DrawRule(RuleKindTable[rule - 1], y);
        }
    }
}

void ResetPageViewState() {
    RainbowPhase = 0;
    // Clearing this flag is enough: the next rainbow rule then rebuilds the whole row.
    Rainbow.ready = false;
}
