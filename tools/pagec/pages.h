// The page sources: checked, converted to code page 437 and with their generated tables filled in.
#pragma once

#include <string>
#include <vector>

#include "diagnostics.h"
#include "ledger.h"

struct Tune {
    std::string title;
    std::string composer;
};

struct IssueData {
    Rules rules;
    Ledger ledger;
    std::vector<Tune> tunes;  // tunes 1..4 at 0..3
};

constexpr int MaxPageLines = 5000;
// The program keeps 101 blanks before the ticker text in a buffer of 16384 characters.
constexpr std::size_t MaxTickerCharacters = 16384 - 101;

// Lines 0 to the page's <END> line, in code page 437; line k of the file is page line k, line 0 is empty.
std::vector<std::string> CompilePage(const std::string& file, const std::vector<std::string>& lines, const IssueData& issue,
                                     Diagnostics& diagnostics);
// The ticker's lines joined with one space, in code page 437, as parts.
std::vector<std::string> CompileTicker(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics);
// "N | Title | Composer" lines for tunes 1..4.
std::vector<Tune> ParseTunes(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics);
// "N | Name" lines for pages 1..12; names at 1..12, slot 0 empty.
std::vector<std::string> ParsePageNames(const std::string& file, const std::vector<std::string>& lines,
                                        Diagnostics& diagnostics);
