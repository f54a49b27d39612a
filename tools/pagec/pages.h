// The page sources: checked, converted to code page 437 and with their generated tables filled in.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "gfx/font.h"
#include "gfx/layout.h"
#include "issue.h"
#include "ledger.h"
#include "pages/content.h"
#include "ticker/ticker.h"

struct Tune {
    std::string title;
    std::string composer;
};

struct IssueData {
    Rules rules;
    Ledger ledger;            // its issueMonth is the issue's month
    std::vector<Tune> tunes;  // tunes 1..4 at 0..3
};

// The content table's lines 1..5000.
constexpr int MaxPageLines = ContentLines - 1;
constexpr int MaxLineCharacters = 80;
constexpr std::size_t MaxTickerCharacters = ScrollTextCapacity - ScrollTextLeadIn;
// What the status window shows of a page name, a tune's title or its composer.
constexpr int MaxNameCharacters = (StatusRight - StatusLeft + 1) / GlyphWidth;

// A page line as UTF-8 text, and the source line it comes from (0 for the empty line 0).
struct SourceLine {
    std::string text;
    int at;
};

// A source file's lines; an error when it cannot be read.
std::vector<std::string> ReadSource(const std::string& path, Diagnostics& diagnostics);

// The lines of the issue's data files, as ReadIssueData reads them from its folder.
struct IssueSources {
    std::vector<std::string> rules, ledger, tunes, issue;
};
// The rules, ledger, tunes and month of the issue, which the pages' tables are computed from; diagnostics
// name the files in dir. today is a DayNumber.
IssueData ParseIssueData(const std::filesystem::path& dir, const IssueSources& sources, int today,
                         Diagnostics& diagnostics);
IssueData ReadIssueData(const std::filesystem::path& dir, Diagnostics& diagnostics, int today = Today());

// The page sources in the folder pages, at 1..12: each the one file named NN-subject.txt for page NN. Files
// that start with a dot and files that do not end in ".txt" (editor backups: "~", ".swp", ".bak") are no
// page sources. Two sources for one page, a page number outside 01..12 and a missing page are errors; an
// other ".txt" file is ignored with a warning.
std::vector<std::string> FindPageFiles(const std::filesystem::path& pages, Diagnostics& diagnostics);
// The source of page id as FindPageFiles finds it; empty when there is none or more than one.
std::string PageFile(const std::filesystem::path& pages, int id);

// Lines 0 to the page's <END> line as UTF-8: markers replaced by their tables, month markers by the month,
// checks removed.
std::vector<SourceLine> ExpandPage(const std::string& file, const std::vector<std::string>& lines,
                                   const IssueData& issue, Diagnostics& diagnostics);
// Lines 0 to the page's <END> line, in code page 437; line k of the file is page line k, line 0 is empty.
std::vector<std::string> CompilePage(const std::string& file, const std::vector<std::string>& lines,
                                     const IssueData& issue, Diagnostics& diagnostics);
// The ticker's lines joined with one space, in code page 437, as parts, with month markers filled in.
std::vector<std::string> CompileTicker(const std::string& file, const std::vector<std::string>& lines,
                                       const IssueData& issue, Diagnostics& diagnostics);
// The source lines, 1-based, of text that names month in words, in any casing, outside the month marker:
// what the prose of a new issue has to say anew.
std::vector<int> LinesNamingMonth(const std::vector<std::string>& lines, int month);
// "N | Title | Composer" lines for tunes 1..4, in code page 437.
std::vector<Tune> ParseTunes(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics);
// "N | Name" lines for pages 1..12; names in code page 437 at 1..12, slot 0 empty.
std::vector<std::string> ParsePageNames(const std::string& file, const std::vector<std::string>& lines,
                                        Diagnostics& diagnostics);
