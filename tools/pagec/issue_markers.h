// The issue's own facts in the prose: the markers that say them ({Issue Month}, {Issue Number}, ...), and the
// month, the month before and the issue's number typed by hand, which go stale with the next issue.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/diagnostics.h"

// What the markers stand for.
struct IssueFacts {
    int month;   // a MonthIndex
    int number;  // 0 when issue.txt gives none
};

// A marker is its words between braces, in one of three casings that give its text the same casing:
// {ISSUE MONTH} "DECEMBER 2026", {Issue Month} "December 2026" (a capital first letter), {issue month}
// "december 2026".
struct IssueMarker {
    const char* words;  // in lower case, one space apart
    std::string (*text)(const IssueFacts& facts);
    bool needsNumber;  // it says the issue's number, which issue.txt must give
    const char* says;  // what it is for, as the README's table of markers says
};
extern const IssueMarker IssueMarkerTable[8];

// Replaces the issue's markers in bytes by their text; a marker spelt in another way, which would show as
// written, is an error. In a line that ends in a box-drawing character, the right edge stays in the column the
// source has it in, whatever the length of the text: the spaces before it make up the difference.
void ExpandIssueMarkers(const std::string& file, int at, std::string& bytes, const IssueFacts& facts,
                        Diagnostics& diagnostics);
// A month's name typed by hand beside the issue's year ("December 2026", "DEC. 2026"): the month marker says
// it in one place, and text that names a month of the year by hand goes stale with the next issue.
void WarnMonthByHand(const std::string& file, int at, const std::string& bytes, int issueMonth,
                     Diagnostics& diagnostics);
// The source lines, 1-based, of text that names month in words, in any casing, outside the markers: what the
// prose of a new issue has to say anew.
std::vector<int> LinesNamingMonth(const std::vector<std::string>& lines, int month);
// The source lines, 1-based, that give the issue's number by hand beside "issue", "VORNALIS" or "number", in
// digits or words ("ISSUE 1", "the first VORNALIS", "number one"), with the words found.
std::vector<std::pair<int, std::string>> LinesNamingIssueNumber(const std::vector<std::string>& lines, int number);
