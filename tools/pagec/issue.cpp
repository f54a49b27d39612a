/*
 * Turns the issue's settings lines into a month, a number and a permission for future dates, then
 * judges the ledger's releases by them. A month is one integer, twelve times the year plus the
 * month from 0, so months compare and split by plain arithmetic. Each setting keeps the line it
 * came from, which later messages point back to. ApplyIssue therefore runs on what ParseIssueFile
 * returned, while NextIssueLines rewrites the raw lines without parsing their values.
 */
#include "issue.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Splits the month count again: 24323 / 12 is 2026 and 24323 % 12 is 11, which gives "2026-12".
std::string MonthText(int month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", month / 12, month % 12 + 1);
    return text;
}

}  // namespace

// The year stands above the last four digits of the day: 20261231 / 10000 is 2026, so 2027 is the
// last year allowed.
int LastIssueYear(int today) { return today / 10000 + 1; }

bool ParseIssueMonth(const std::string& text, int today, int& month) {
    return ParseMonth(text, month) && month / 12 <= LastIssueYear(today);
}

IssueSettings ParseIssueFile(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics,
                             int today) {
    IssueSettings issue;
    const auto second = [&](int at, const char* what, int first) {
        diagnostics.Error(file, at,
                          std::string("a second ") + what + "; the first is on line " + std::to_string(first));
    };
    for (const auto& [at, line] : SettingLines(file, lines, diagnostics)) {
        const std::size_t space = line.find(' ');
        const std::string keyword = line.substr(0, space);
        // A keyword with nothing after it gets an empty value and so ends in the error for its
        // form.
        const std::string value = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        if (keyword == "month") {
            int month = 0;
            // A repeat is reported before its value is looked at, and the first month stays. A
            // refused month leaves -1, so a later line can still supply it.
            if (issue.month >= 0) {
                second(at, "month", issue.monthLine);
            } else if (!ParseIssueMonth(value, today, month)) {
                diagnostics.Error(file, at,
                                  "expected 'month YYYY-MM', a month from " + std::to_string(FirstYear) + " to " +
                                      std::to_string(LastIssueYear(today)));
            } else {
                issue.month = month;
                issue.monthLine = at;
            }
        } else if (keyword == "number") {
            // Four digits at most keep the number within MaxIssueNumber and std::stoi within
            // range. Barring a leading zero also rules out 0, which stands for no number.
            const bool digits = !value.empty() && value.size() <= 4 &&
                                value.find_first_not_of("0123456789") == std::string::npos && value[0] != '0';
            if (issue.number > 0) {
                second(at, "number", issue.numberLine);
            } else if (!digits) {
                diagnostics.Error(
                    file, at, "expected 'number N', the issue's number from 1 to " + std::to_string(MaxIssueNumber));
            } else {
                issue.number = std::stoi(value);
                issue.numberLine = at;
            }
        } else if (keyword == "future-dates" && value == "allowed") {
            issue.futureDatesLine = at;
        } else {
            diagnostics.Error(file, at, "expected 'month YYYY-MM', 'number N' or 'future-dates allowed'");
        }
    }
    if (issue.month < 0) diagnostics.Error(file, 0, "no 'month YYYY-MM' line names the issue's month");
    return issue;
}

void ApplyIssue(const std::string& issueFile, const IssueSettings& issue, const std::string& ledgerFile, int today,
                Ledger& ledger, Diagnostics& diagnostics) {
    // Without a valid month there is nothing to hold the releases against, and the ledger's own
    // month stays as it was.
    if (issue.month < 0) return;
    bool inMonth = false;
    for (const Release& release : ledger.releases) {
        const int month = MonthIndex(release.year, release.month);
        const int day = DayNumber(release.year, release.month, release.day);
        inMonth = inMonth || month == issue.month;
        // The issue's month is tested first, so a release gets one error at most, and
        // 'future-dates allowed' does not excuse one past that month.
        if (month > issue.month)
            diagnostics.Error(ledgerFile, release.at,
                              DayName(day) + " is after the issue's month, " + MonthName(issue.month) + " (" +
                                  issueFile + ":" + std::to_string(issue.monthLine) + ")");
        else if (day > today && issue.futureDatesLine == 0)
            diagnostics.Error(ledgerFile, release.at,
                              DayName(day) + " is after today, " + DayName(today) +
                                  "; where the date is right, say so with 'future-dates allowed' in " + issueFile);
    }
    // An empty ledger gets no warning here.
    if (!inMonth && !ledger.releases.empty())
        diagnostics.Warn(issueFile, issue.monthLine, "the ledger holds no release in " + MonthName(issue.month));
    ledger.issueMonth = issue.month;
}

int Today() {
    std::time_t now = std::time(nullptr);
    std::tm day{};
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
        // The epoch is read as UTC, so the same value gives the same day in whatever time zone the
        // build runs.
        gmtime_r(&now, &day);
    } else {
        localtime_r(&now, &day);
    }
    return DayNumber(day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
}

bool NextIssueLines(const std::vector<std::string>& lines, int month, int number, std::vector<std::string>& out) {
    out = lines;
    bool found = false;
    for (std::string& line : out) {
        const std::string keyword = Trim(line).substr(0, Trim(line).find(' '));
        // The first month line is replaced, later ones are kept, whereas each number line is
        // rewritten. A replaced line loses its indentation and whatever followed the value.
        if (keyword == "month" && !found) {
            line = "month " + MonthText(month);
            found = true;
        } else if (keyword == "number") {
            line = "number " + std::to_string(number);
        }
    }
    return found;
}
