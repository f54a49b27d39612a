// The page sources: checked, converted to code page 437 and with their generated tables filled in.
#pragma once

#include <filesystem>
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

// A page line as UTF-8 text, and the source line it comes from (0 for the empty line 0).
struct SourceLine {
    std::string text;
    int at;
};

// A source file's lines; an error when it cannot be read.
std::vector<std::string> ReadSource(const std::string& path, Diagnostics& diagnostics);
// The rules, ledger and tunes of the issue in dir, which the pages' tables are computed from.
IssueData ReadIssueData(const std::filesystem::path& dir, Diagnostics& diagnostics);
// The source of page id in the folder pages: the file whose name starts with the two-digit id and a hyphen;
// empty when there is none.
std::string PageFile(const std::filesystem::path& pages, int id);

// Lines 0 to the page's <END> line before conversion: markers replaced by their tables, checks removed.
std::vector<SourceLine> ExpandPage(const std::string& file, const std::vector<std::string>& lines,
                                   const IssueData& issue, Diagnostics& diagnostics);
// Lines 0 to the page's <END> line, in code page 437; line k of the file is page line k, line 0 is empty.
std::vector<std::string> CompilePage(const std::string& file, const std::vector<std::string>& lines,
                                     const IssueData& issue, Diagnostics& diagnostics);
// The ticker's lines joined with one space, in code page 437, as parts.
std::vector<std::string> CompileTicker(const std::string& file, const std::vector<std::string>& lines,
                                       Diagnostics& diagnostics);
// "N | Title | Composer" lines for tunes 1..4.
std::vector<Tune> ParseTunes(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics);
// "N | Name" lines for pages 1..12; names at 1..12, slot 0 empty.
std::vector<std::string> ParsePageNames(const std::string& file, const std::vector<std::string>& lines,
                                        Diagnostics& diagnostics);
