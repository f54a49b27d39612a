// The font's text source: GlyphCount glyphs of 9 x 12 grey levels, compiled into the strip the program builds in.
#pragma once

#include <string>
#include <vector>

#include "gfx/font.h"

constexpr int FontStripBytes = GlyphHeight * FontStripWidth;

struct FontSourceError {
    int line = 0;
    std::string message;
};

// Compiles the lines into the strip's FontStripBytes palette indices; false with the first error, its line
// counted from 1.
bool CompileFont(const std::vector<std::string>& lines, std::vector<unsigned char>& strip, FontSourceError& error);
