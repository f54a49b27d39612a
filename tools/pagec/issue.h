// The issue's own source, issue.txt: the month the issue covers, its number, and whether its ledger may hold
// releases dated after the day of the build.
//
//     month 2026-12
//     number 1
//     future-dates allowed
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "ledger.h"

// The highest issue number, which keeps every number marker short.
constexpr int MaxIssueNumber = 9999;

struct IssueSettings {
    int month = -1;  // a MonthIndex; -1 when the file names none
    int monthLine = 0;
    int number = 0;  // 0 when the file gives none
    int numberLine = 0;
    int futureDatesLine = 0;  // 0 unless the editor vouches for releases dated after the day of the build
};

// The day of the build as a DayNumber: SOURCE_DATE_EPOCH when it is set, as reproducible builds do, else the
// local date of the system clock.
int Today();
// An issue's month lies from FirstYear to the year after the day of the build: a later one is a typing error.
int LastIssueYear(int today);
// The month of "YYYY-MM" from FirstYear to LastIssueYear; false when it is not one.
bool ParseIssueMonth(const std::string& text, int today, int& month);

IssueSettings ParseIssueFile(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics,
                             int today = Today());
// Holds the ledger against the issue and makes the issue's month the ledger's: a release after that month,
// or after today unless the issue allows it, is an error; a month without a release, a warning.
void ApplyIssue(const std::string& issueFile, const IssueSettings& issue, const std::string& ledgerFile, int today,
                Ledger& ledger, Diagnostics& diagnostics);
// The issue file's lines for the next issue: the month line set to month and a number line, where there is one,
// to number; false when it has no month line.
bool NextIssueLines(const std::vector<std::string>& lines, int month, int number, std::vector<std::string>& out);
