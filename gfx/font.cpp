#include "gfx/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "gfx/embedded_font.h"
#include "gfx/screen.h"

namespace {

// Red, green and blue factors of variants 1..10: the eight text colours, then the two status tints.
constexpr double VariantFactorTable[ColourVariants][3] = {
    {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, {1.0, 0.7, 0.7}, {0.7, 1.0, 0.7}, {0.7, 0.7, 1.0}, {0.7, 0.7, 0.7},
    {1.0, 1.0, 0.7}, {1.0, 0.7, 1.0}, {0.7, 1.0, 1.0}, {1.0, 0.8, 0.5}, {1.0, 1.0, 0.5}};

// Nearest integer, halves to even, as the default rounding mode does.
std::uint32_t Scaled(std::uint8_t channel, double factor) {
    return static_cast<std::uint32_t>(std::nearbyint(channel * factor));
}

}  // namespace

// The grey ramp of the glyphs' smoothed edges; entries 8..255 never reach the screen and stay 0.
const std::uint8_t Palette[PaletteEntries * 3] = {0x00, 0x00, 0x00, 0x84, 0x82, 0x84, 0x54, 0x52,
                                                  0x54, 0xC4, 0xC2, 0xC4, 0x1C, 0x1E, 0x1C, 0xBC,
                                                  0xBE, 0xBC, 0x64, 0x62, 0x44, 0xFC, 0xFE, 0xFC};
std::uint32_t ColourVariantTable[PaletteEntries][ColourVariants];
std::uint8_t FontStrip[GlyphHeight * FontStripWidth];

namespace {

constexpr int CellPixels = GlyphWidth * GlyphHeight;

// Every cell in every text colour, tinted ahead: an opaque cell is then row copies. Derived from the strip
// and the variant table by InitFontTables, so it always draws what the per-pixel lookup would.
std::uint32_t TintedCellTable[9][GlyphCount][CellPixels];

void TintCells() {
    for (int variant = 1; variant <= 8; ++variant)
        for (int cell = 0; cell < GlyphCount; ++cell)
            for (int r = 0; r < GlyphHeight; ++r)
                for (int k = 0; k < GlyphWidth; ++k)
                    TintedCellTable[variant][cell][r * GlyphWidth + k] =
                        ColourVariantTable[FontStrip[r * FontStripWidth + GlyphColumn(FirstGlyphCode + cell) + k]]
                                          [variant];
}

}  // namespace

void InitFontTables() {
    for (int entry = 0; entry < PaletteEntries; ++entry) {
        const std::uint8_t* rgb = &Palette[entry * 3];
        for (int variant = 1; variant < ColourVariants; ++variant) {
            const double* factor = VariantFactorTable[variant];
            ColourVariantTable[entry][variant] =
                Scaled(rgb[0], factor[0]) << 16 | Scaled(rgb[1], factor[1]) << 8 | Scaled(rgb[2], factor[2]);
        }
    }
    std::copy(FontBytes, FontBytes + FontBytesSize, FontStrip);
    TintCells();
}

void DrawGlyph(int x, int y, int glyphColumn, int clipLeft, int clipRight, int clipTop, int clipBottom, int variant) {
    const std::uint8_t transparentKey = FontStrip[0];
    // The clip as ranges of cell rows and columns, so the pixel loops test nothing.
    const int firstRow = std::max(0, clipTop - y);
    const int lastRow = std::min(GlyphHeight - 1, clipBottom - y);
    const int firstColumn = std::max(0, clipLeft - x);
    const int lastColumn = std::min(GlyphWidth - 1, clipRight - x);
    if (firstColumn > lastColumn) return;
    const int cell = (glyphColumn - GlyphColumn(FirstGlyphCode)) / GlyphWidth;
    if (variant >= 1 && variant <= 8 && cell >= 0 && cell < GlyphCount &&
        GlyphColumn(FirstGlyphCode + cell) == glyphColumn) {
        const std::uint32_t* tinted = TintedCellTable[variant][cell];
        const bool wholeRows = firstColumn == 0 && lastColumn == GlyphWidth - 1;
        for (int r = firstRow; r <= lastRow; ++r) {
            std::uint32_t* row = &FrameBuffer[(y + r) * ScreenWidth];
            const std::uint32_t* from = tinted + r * GlyphWidth;
            if (wholeRows) {
                // A fixed size lets the compiler move the nine words in a few wide stores.
                std::memcpy(&row[x], from, GlyphWidth * sizeof(std::uint32_t));
            } else {
                for (int k = firstColumn; k <= lastColumn; ++k) row[x + k] = from[k];
            }
        }
        return;
    }
    const std::uint32_t* colours = &ColourVariantTable[0][variant];
    for (int r = firstRow; r <= lastRow; ++r) {
        const std::uint8_t* strip = &FontStrip[r * FontStripWidth + glyphColumn];
        std::uint32_t* row = &FrameBuffer[(y + r) * ScreenWidth];
        if (variant <= 8) {
            for (int k = firstColumn; k <= lastColumn; ++k) row[x + k] = colours[strip[k] * ColourVariants];
        } else {
            for (int k = firstColumn; k <= lastColumn; ++k)
                if (strip[k] != transparentKey) row[x + k] = colours[strip[k] * ColourVariants];
        }
    }
}

void DrawText(int x, int y, const char* text, int clipLeft, int clipRight, int clipTop, int clipBottom, int variant) {
    for (const char* at = text; *at != '\0'; ++at) {
        const int code = static_cast<unsigned char>(*at);
        if (code >= FirstGlyphCode)
            DrawGlyph(x, y, GlyphColumn(code), clipLeft, clipRight, clipTop, clipBottom, variant);
        x += GlyphWidth;
    }
}

void ResetFontState() {
    std::fill(&ColourVariantTable[0][0], &ColourVariantTable[0][0] + PaletteEntries * ColourVariants, 0u);
    std::fill(std::begin(FontStrip), std::end(FontStrip), std::uint8_t{0});
    std::fill(&TintedCellTable[0][0][0], &TintedCellTable[0][0][0] + 9 * GlyphCount * CellPixels, 0u);
}
