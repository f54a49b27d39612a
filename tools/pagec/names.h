// The names the status window shows: tunes.txt's titles and composers, page-names.txt's page names.
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "gfx/font.h"
#include "gfx/layout.h"

// What the status window shows of a page name, a tune's title or its composer.
constexpr int MaxNameCharacters = (StatusRight - StatusLeft + 1) / GlyphWidth;

struct Tune {
    std::string title;
    std::string composer;
};

// "N | Title | Composer" lines for tunes 1..TuneCount, in code page 437.
std::vector<Tune> ParseTunes(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics);
// "N | Name" lines for pages 1..PageCount; names in code page 437 at 1..PageCount, slot 0 empty.
std::vector<std::string> ParsePageNames(const std::string& file, const std::vector<std::string>& lines,
                                        Diagnostics& diagnostics);
