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

// What a drawing of the page view reaches: all of the box, or a part of it drawn again. Rules, which are
// single colours, are drawn across the box in the band's rows.
struct RowBand {
    int top;
    int bottom;
    int left = TextBoxX;
    int right = ClipRight;
};
constexpr RowBand WholeBox{TextBoxY, ClipBottom};

// Rules are drawn only strictly inside the box's rows, unlike text.
bool RuleRowVisible(int row, RowBand band) {
    return row > TextBoxY && row < ClipBottom && row >= band.top && row <= band.bottom;
}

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

void DrawOnePixelRule(int rule, int y, RowBand band) {
    const int row = y + 6;
    if (!RuleRowVisible(row, band)) return;
    std::uint32_t* out = &FrameBuffer[RuleLeft + row * ScreenWidth];
    MarkDrawn(row, row, RuleLeft, RuleLeft + RuleWidth - 1);
    if (rule == 1) {
        for (int j = 0; j < RuleWidth; ++j) out[j] = 0xFFFFFF;
    } else if (rule == 6) {
        const std::uint32_t* rainbow = RainbowPixels();
        std::copy(rainbow, rainbow + RuleWidth, out);
    } else {
        std::uint32_t v = 0;
        for (int j = 0; j < RuleWidth; ++j) {
            if (j < GradientRamp) ++v;
            if (j > TextBoxWidth - GradientRamp) --v;
            out[j] = GradientPixel(rule, v);
        }
    }
}

void DrawBar(int rule, int y, RowBand band) {
    std::uint32_t v = 50;
    for (int row = y + 3; row <= y + 9; ++row) {
        if (RuleRowVisible(row, band)) {
            const std::uint32_t pixel = BarPixel(rule, v);
            std::uint32_t* out = &FrameBuffer[RuleLeft + row * ScreenWidth];
            MarkDrawn(row, row, RuleLeft, RuleLeft + RuleWidth - 1);
            for (int j = 0; j < RuleWidth; ++j) out[j] = pixel;
        }
        if (row < y + 6)
            v += 50;
        else
            v -= 50;
    }
}

// The lines a drawing visits, where it starts and in what colours: two drawings that visit the same draw
// the same pixels, but for the rainbow.
struct VisitedLines {
    static constexpr int Most = 48;
    int top = 0;
    int count = -1;  // -1: none, or too many to keep
    const char* line[Most];
    std::uint8_t colour[Most];
};

// What the main frame's page view has kept on screen.
VisitedLines Kept;

VisitedLines Visit(int firstLine) {
    VisitedLines visited;
    visited.top = SubLineOffset + TextBoxY - LinePitch;
    int count = 0;
    for (int i = firstLine, y = visited.top; y < VisitLimit && i < PageLineCount; ++i, y += LinePitch, ++count) {
        if (count == VisitedLines::Most) return visited;
        visited.line[count] = PageLines[i];
        visited.colour[count] = LineColourTable[i][ShownPage];
    }
    visited.count = count;
    return visited;
}

bool SameLines(const VisitedLines& a, const VisitedLines& b) {
    return a.count >= 0 && a.count == b.count && a.top == b.top && std::equal(a.line, a.line + a.count, b.line) &&
           std::equal(a.colour, a.colour + a.count, b.colour);
}

void DrawLines(int firstLine, RowBand band) {
    int y = SubLineOffset + TextBoxY - LinePitch;
    for (int i = firstLine; y < VisitLimit && i < PageLineCount; ++i, y += LinePitch) {
        if (y + LinePitch <= band.top || y > band.bottom) continue;
        const char* line = PageLines[i];
        const int rule = RuleOf(line);
        if (rule == 0) {
            DrawText(TextBoxX + 5, y, line, band.left, band.right, band.top, band.bottom,
                     LineColourTable[i][ShownPage]);
        } else if (rule <= 6) {
            DrawOnePixelRule(rule, y, band);
        } else {
            DrawBar(rule, y, band);
        }
    }
}

// Only what something else drew over since the last frame, and the rainbow, which moves every frame.
void Repair(int firstLine) {
    const auto restored = [](int y) {
        const platform::RowSpan span = RestoredColumns(y);
        return platform::RowSpan{std::max(span.first, TextBoxX), std::min(span.last, ClipRight)};
    };
    for (int y = TextBoxY; y <= ClipBottom; ++y) {
        // A band of rows each restored somewhere, drawn again across all the columns restored in it.
        const int top = y;
        RowBand band{top, top - 1, ClipRight + 1, TextBoxX - 1};
        for (platform::RowSpan row = restored(y); y <= ClipBottom && row.first <= row.last; row = restored(++y)) {
            band.bottom = y;
            band.left = std::min(band.left, row.first);
            band.right = std::max(band.right, row.last);
        }
        if (band.bottom >= top) DrawLines(firstLine, band);
    }
    for (int k = 0; k < Kept.count; ++k)
        if (RuleOf(Kept.line[k]) == 6) DrawOnePixelRule(6, Kept.top + k * LinePitch, WholeBox);
}

}  // namespace

void DrawPageView(int firstLine) { DrawLines(firstLine, WholeBox); }

void RefreshPageView(int firstLine) {
    if (!IncrementalDrawing) {
        DrawPageView(firstLine);
        return;
    }
    const VisitedLines visiting = Visit(firstLine);
    BeginKeptDrawing();
    if (SameLines(visiting, Kept)) {
        Repair(firstLine);
    } else {
        ReleaseKept(TextBoxY, ClipBottom, TextBoxX, ClipRight);
        DrawLines(firstLine, WholeBox);
        Kept = visiting;
    }
    EndKeptDrawing();
}

void ResetPageViewState() {
    RainbowPhase = 0;
    Kept.count = -1;
    Rainbow.ready = false;
}
