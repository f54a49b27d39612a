// The font's text source: 224 glyphs of 9 x 12 grey levels, compiled into the strip the program builds in.
#pragma once

#include <string>
#include <vector>

constexpr int FontStripBytes = 12 * 2048;

struct FontSourceError {
    int line = 0;
    std::string message;
};

// Compiles the lines into the strip's FontStripBytes palette indices; false with the first error, its line
// counted from 1.
bool CompileFont(const std::vector<std::string>& lines, std::vector<unsigned char>& strip, FontSourceError& error);
