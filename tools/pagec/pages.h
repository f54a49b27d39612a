// The page sources: checked, converted to code page 437 and with their generated tables filled in.
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "issue_data.h"
#include "pages/content.h"

// The content table's lines 1..5000.
constexpr int MaxPageLines = ContentLines - 1;
constexpr int MaxLineCharacters = 80;

// A page line as UTF-8 text, and the source line it comes from (0 for the empty line 0).
struct SourceLine {
    std::string text;
    int at;
};

// Lines 0 to the page's <END> line as UTF-8: markers replaced by their tables, month markers by the month,
// checks removed.
std::vector<SourceLine> ExpandPage(const std::string& file, const std::vector<std::string>& lines,
                                   const IssueData& issue, Diagnostics& diagnostics);
// Lines 0 to the page's <END> line, in code page 437; line k of the file is page line k, line 0 is empty.
std::vector<std::string> CompilePage(const std::string& file, const std::vector<std::string>& lines,
                                     const IssueData& issue, Diagnostics& diagnostics);
