// The palette, its tinted colour variants, the 9 x 12 bitmap font strip and the text primitives.
#pragma once

#include <cstdint>

constexpr int GlyphWidth = 9;
constexpr int GlyphHeight = 12;
constexpr int FontStripWidth = 2048;
// The strip holds the glyphs of codes FirstGlyphCode..255, side by side after one empty column.
constexpr int FirstGlyphCode = 32;
constexpr int GlyphCount = 256 - FirstGlyphCode;
constexpr int GlyphColumn(int code) { return (code - FirstGlyphCode) * GlyphWidth + 1; }
constexpr int PaletteEntries = 256;
constexpr int ColourVariants = 11;

// 256 entries of red, green, blue; the glyphs use only the grey ramp of entries 0..7.
extern const std::uint8_t Palette[PaletteEntries * 3];
// Each palette entry in variants 1..10 as 0x00RRGGBB; variant 0 stays black. Filled by InitFontTables.
extern std::uint32_t ColourVariantTable[PaletteEntries][ColourVariants];
// Palette indices, row-major, 12 rows of 2048; the glyph of code c starts at column GlyphColumn(c).
extern std::uint8_t FontStrip[GlyphHeight * FontStripWidth];

void InitFontTables();
// Draws the 9 x 12 cell whose left strip column is glyphColumn with its top left at (x, y), clipped to
// the inclusive rectangle. Variants 1..8 paint the whole cell, background black; 9 and 10 only the ink.
// The clip is the only bound: callers keep it on the screen.
void DrawGlyph(int x, int y, int glyphColumn, int clipLeft, int clipRight, int clipTop, int clipBottom, int variant);
// Draws a zero-terminated string of code page 437 bytes, 9 pixels a character; codes below FirstGlyphCode
// draw nothing but still advance.
void DrawText(int x, int y, const char* text, int clipLeft, int clipRight, int clipTop, int clipBottom, int variant);
void ResetFontState();
