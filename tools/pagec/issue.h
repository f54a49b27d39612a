// The issue's own source, issue.txt: the month the issue covers, and whether its ledger may hold releases
// dated after the day of the build.
//
//     month 2026-12
//     future-dates allowed
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "ledger.h"

struct IssueSettings {
    int month = -1;  // a MonthIndex; -1 when the file names none
    int monthLine = 0;
    bool futureDates = false;  // the editor vouches for releases dated after the day of the build
};

IssueSettings ParseIssueFile(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics);
// Holds the ledger against the issue and makes the issue's month the ledger's: a release after that month,
// or after today unless the issue allows it, is an error; a month without a release, a warning.
void ApplyIssue(const std::string& issueFile, const IssueSettings& issue, const std::string& ledgerFile, int today,
                Ledger& ledger, Diagnostics& diagnostics);
// The day of the build as a DayNumber: SOURCE_DATE_EPOCH when it is set, as reproducible builds do, else the
// local date of the system clock.
int Today();
// The issue file's lines with the month line set to month; false when it has no month line.
bool WithMonth(const std::vector<std::string>& lines, int month, std::vector<std::string>& out);
