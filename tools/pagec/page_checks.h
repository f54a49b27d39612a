// Warnings about page lines the program shows otherwise than they look: markup that is text, a crooked box,
// a first line the reader does not see.
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"

// A page line in code page 437, the source line it comes from and, for a generated one, its marker.
struct PageLine {
    std::string bytes;
    int at;
    std::string marker;
};

bool IsColourTag(const std::string& text);
// A line the program shows as text although it looks like markup.
void WarnNearMiss(const std::string& file, int at, const std::string& line, Diagnostics& diagnostics);
// Consecutive lines that end in a box-drawing character are the right edge of a box, from a top corner to a
// bottom one: they end in one column.
void WarnCrookedBoxes(const std::string& file, const std::vector<PageLine>& page, Diagnostics& diagnostics);
// A freshly opened page shows line 2 at the top of the text box: line 1 sits just above it.
void WarnHiddenFirstLine(const std::string& file, const std::vector<PageLine>& page, Diagnostics& diagnostics);
