// The scene's releases and the chart rules, and the charts and statistics computed from them.
//
// A chart ranks the groups of a period by points, then by number of accepted releases, both descending,
// then by name; every group holds its own position (no shared places). A group is listed when its points
// in the period reach the rules' minimum. Movement compares a group's position with the chart of the
// previous period: UP n, DOWN n or SAME; a group not in that chart is BACK when it had an accepted
// release before the period began, else NEW.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/diagnostics.h"

// Bounds that keep every sum in range and every printed table within its columns.
constexpr int MaxKindPoints = 999;
constexpr int MaxReleases = 20000;
constexpr int FirstYear = 1980;
constexpr int MaxGroupCharacters = 24;
constexpr int MaxTitleCharacters = 30;
constexpr int MaxKindLabelCharacters = 40;
// A rule's text follows "  - " on a line of 80.
constexpr int MaxRuleTextCharacters = 76;

struct ReleaseKind {
    std::string kind;
    int points;
    std::string label;
    std::string one;    // "a demo": one release of the kind, as prose says it
    std::string many;   // "demos"
    std::string brief;  // "demo", in a table's column
    int at;             // its line in the rules
};

struct Rules {
    std::string file;
    std::vector<ReleaseKind> kinds;
    std::vector<std::pair<std::string, std::string>> rejectReasons;  // id, text
    int listingMinimumPoints = 1;
    std::vector<std::string> listingTexts;
    const ReleaseKind* Kind(const std::string& kind) const;
};

// Names, titles and labels are held in code page 437, one byte a character, as the pages show them.
struct Release {
    int year, month, day;
    std::string group;
    std::string kind;
    std::string title;
    std::string rejected;  // reason id, empty when accepted
    int points;            // 0 when rejected
    int at;                // its line in the ledger
    bool newGroup;         // the editor vouches that a group whose name is near another's is a group of its own
    bool newTitle;         // and likewise for a title near another of the group's
};

// Months are counted as year * 12 + (month - 1).
inline int MonthIndex(int year, int month) { return year * 12 + month - 1; }

// Days are counted as year * 10000 + month * 100 + day, which orders them.
inline int DayNumber(int year, int month, int day) { return year * 10000 + month * 100 + day; }
// "2026-12-21".
std::string DayName(int day);

struct Ledger {
    std::vector<Release> releases;
    int issueMonth = 0;  // the month of the latest release, until the issue's own month is applied
};

struct ChartRow {
    int position;
    std::string group;
    int points;
    int releases;
    std::string movement;
};

Rules ParseRules(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics);
Ledger ParseLedger(const std::string& file, const std::vector<std::string>& lines, const Rules& rules,
                   Diagnostics& diagnostics);

// Warnings about a history that cannot be right: a title whose version goes down over time, and a title
// that two groups released.
void CheckLedgerHistory(const std::string& file, const Ledger& ledger, Diagnostics& diagnostics);
// Warnings about names that look misspelt: a group whose name differs from another's only by letter case,
// spacing or a letter or two, unless one of its lines says '| new group', and likewise a title near another
// title of the same group, unless its line says '| new title'. The later of the two names is the one named.
void CheckLedgerNames(const std::string& file, const Ledger& ledger, Diagnostics& diagnostics);
// The groups of the ledger, each once, in the order they first appear.
std::vector<std::string> LedgerGroups(const Ledger& ledger);

enum class Period { Month, Year, AllTime };

// The chart of the period that ends with the given month, without movements.
std::vector<ChartRow> RankPeriod(const Ledger& ledger, const Rules& rules, Period period, int endMonth);
// The chart of the issue's period with each row's movement.
std::vector<ChartRow> Chart(const Ledger& ledger, const Rules& rules, Period period);

// Printed tables, each line at most 80 characters.
std::vector<std::string> ChartLines(const std::vector<ChartRow>& rows);
std::vector<std::string> GroupStatsLines(const Ledger& ledger, const Rules& rules, const std::string& group);
std::vector<std::string> MonthWinnersLines(const Ledger& ledger, const Rules& rules);
std::vector<std::string> YearWinnersLines(const Ledger& ledger, const Rules& rules);
std::vector<std::string> PointRulesLines(const Rules& rules);
std::vector<std::string> RejectRulesLines(const Rules& rules);
std::vector<std::string> ListingRulesLines(const Rules& rules);
// "December 2026".
std::string MonthName(int month);
// "December".
std::string MonthNameAlone(int month);
// The month of "YYYY-MM" from FirstYear on; false when it is not one.
bool ParseMonth(const std::string& text, int& month);
bool HasReleaseInIssueMonth(const Ledger& ledger, const std::string& group);
