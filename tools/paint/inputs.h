// What paint reads: the font strip fontc wrote, the pages' names and the issue's month. Text is converted to
// code page 437 by the issue compiler's own reader, so a button reads exactly what the status window does.
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "lettering.h"

struct PageName {
    std::string text;  // code page 437
    int line;          // in the names' file
};

bool ReadFontStrip(const std::string& path, GlyphStrip& font, Diagnostics& diagnostics);
// Pages 1..12 at 0..11; empty after an error.
std::vector<PageName> ReadPageNames(const std::string& path, Diagnostics& diagnostics);
// The issue's month from the file the issue compiler wrote, in code page 437.
std::string ReadIssueName(const std::string& path, Diagnostics& diagnostics);
