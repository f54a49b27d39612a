// The issue's own file, its month and the day of the build, held against the ledger.
#include "issue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks how the issue's settings are parsed, held against a ledger and rewritten for the next
// issue. The day of the build is passed in as a day number, so the results do not hang on the
// clock; Today alone is tested through the environment. Hold runs the whole chain, from rules and
// ledger to the issue file and ApplyIssue, with one Diagnostics collecting what each step reports.
// Messages turns those entries into text in their order, warnings included, so that tests can
// compare complete messages.
std::vector<std::string> Messages(const Diagnostics& diagnostics) {
    std::vector<std::string> messages;
    for (const Diagnostic& d : diagnostics.entries) messages.push_back(FormatDiagnostic(d));
    return messages;
}

// The year of this day sets the latest month allowed: built in 2026, an issue may be as late as
// December 2027.
const int BuildDay = DayNumber(2026, 12, 21);

TEST(IssueFile, NamesTheMonthTheNumberAndWhetherFutureDatesAreRight) {
    Diagnostics d;
    const IssueSettings issue = ParseIssueFile(
        "issue.txt", {"# the issue", "", "month 2027-01", "number 2", "future-dates allowed"}, d, BuildDay);
    EXPECT_TRUE(d.entries.empty());
    EXPECT_EQ(issue.month, MonthIndex(2027, 1));
    EXPECT_EQ(issue.monthLine, 3);
    EXPECT_EQ(issue.number, 2);
    EXPECT_EQ(issue.numberLine, 4);
    EXPECT_EQ(issue.futureDatesLine, 5);
    const IssueSettings plain = ParseIssueFile("issue.txt", {"month 2026-12"}, d, BuildDay);
    EXPECT_EQ(plain.futureDatesLine, 0);
    EXPECT_EQ(plain.number, 0) << "a number line is for the number markers, which need it";
}

TEST(IssueFile, MalformedLinesAreErrors) {
    struct Case {
        std::vector<std::string> lines;
        const char* message;
    };
    // The 2027 in the messages is the build's year plus one, not a fixed end. A number is refused
    // with a leading zero as well as outside 1 to 9999. A known word with a wrong value,
    // 'future-dates yes', gets the same answer as an unknown word.
    const Case cases[] = {
        {{"# nothing"}, "issue.txt: no 'month YYYY-MM' line names the issue's month"},
        {{}, "issue.txt: no 'month YYYY-MM' line names the issue's month"},
        {{"month 2026-13"}, "issue.txt:1: expected 'month YYYY-MM', a month from 1980 to 2027"},
        {{"month December 2026"}, "issue.txt:1: expected 'month YYYY-MM', a month from 1980 to 2027"},
        {{"month 1979-12"}, "issue.txt:1: expected 'month YYYY-MM', a month from 1980 to 2027"},
        {{"month 9999-12"}, "issue.txt:1: expected 'month YYYY-MM', a month from 1980 to 2027"},
        {{"month 2028-01"}, "issue.txt:1: expected 'month YYYY-MM', a month from 1980 to 2027"},
        {{"month 2026-12", "month 2027-01"}, "issue.txt:2: a second month; the first is on line 1"},
        {{"month 2026-12", "number 1", "number 2"}, "issue.txt:3: a second number; the first is on line 2"},
        {{"month 2026-12", "number 0"}, "issue.txt:2: expected 'number N', the issue's number from 1 to 9999"},
        {{"month 2026-12", "number 01"}, "issue.txt:2: expected 'number N', the issue's number from 1 to 9999"},
        {{"month 2026-12", "number two"}, "issue.txt:2: expected 'number N', the issue's number from 1 to 9999"},
        {{"month 2026-12", "number 10000"}, "issue.txt:2: expected 'number N', the issue's number from 1 to 9999"},
        {{"month 2026-12", "future-dates yes"},
         "issue.txt:2: expected 'month YYYY-MM', 'number N' or 'future-dates allowed'"},
        {{"month 2026-12", "colour red"},
         "issue.txt:2: expected 'month YYYY-MM', 'number N' or 'future-dates allowed'"},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        ParseIssueFile("issue.txt", c.lines, d, BuildDay);
        // Stops the test before the first entry is asked of an empty list.
        ASSERT_FALSE(d.entries.empty()) << c.message;
        // Only the first message is compared; a bad line may bring others after it.
        EXPECT_EQ(Messages(d)[0], c.message);
    }
}

struct Held {
    Diagnostics diagnostics;
    Ledger ledger;
};

// Takes the ledger and the issue file through to ApplyIssue, which needs both parsed. The rules
// know the one kind 'demo', so the releases passed in have to be demos. The same day serves for
// the range of months and for the check against today.
Held Hold(const std::vector<std::string>& issueLines, const std::vector<std::string>& releases, int today) {
    Held held;
    const Rules rules = ParseRules("rules.txt", {"points demo 20 Demo"}, held.diagnostics);
    held.ledger = ParseLedger("ledger.txt", releases, rules, held.diagnostics);
    const IssueSettings issue = ParseIssueFile("issue.txt", issueLines, held.diagnostics, today);
    ApplyIssue("issue.txt", issue, "ledger.txt", today, held.ledger, held.diagnostics);
    return held;
}

TEST(IssueFile, TheLedgerEndsInTheIssuesMonthAndNotAfterToday) {
    const int today = DayNumber(2026, 12, 21);
    struct Case {
        std::vector<std::string> issue;
        std::vector<std::string> releases;
        std::vector<std::string> messages;
    };
    // A release dated today passes and one a day later does not. 'future-dates allowed' lifts that
    // check only: 31 December passes, 1 January is still past the issue's month. The release of
    // 2062 breaks both limits but is reported once, against the month. A month without releases is
    // no more than a warning.
    const Case cases[] = {
        {{"month 2026-12"}, {"2026-11-30 | A | demo | X", "2026-12-21 | A | demo | Y"}, {}},
        {{"month 2026-12"},
         {"2026-12-01 | A | demo | X", "2026-12-22 | A | demo | Y"},
         {"ledger.txt:2: 2026-12-22 is after today, 2026-12-21; where the date is right, say so with 'future-dates "
          "allowed' in issue.txt"}},
        {{"month 2026-12", "future-dates allowed"}, {"2026-12-01 | A | demo | X", "2026-12-31 | A | demo | Y"}, {}},
        {{"month 2026-12", "future-dates allowed"},
         {"2026-12-01 | A | demo | X", "2027-01-01 | A | demo | Y"},
         {"ledger.txt:2: 2027-01-01 is after the issue's month, December 2026 (issue.txt:1)"}},
        {{"month 2026-12"},
         {"2026-12-01 | A | demo | X", "2062-12-01 | A | demo | Y"},
         {"ledger.txt:2: 2062-12-01 is after the issue's month, December 2026 (issue.txt:1)"}},
        {{"", "month 2027-01"},
         {"2026-12-01 | A | demo | X"},
         {"issue.txt:2: warning: the ledger holds no release in January 2027"}},
    };
    for (const Case& c : cases) {
        const Held held = Hold(c.issue, c.releases, today);
        // The whole list is compared, so a stray message from the rules or the ledger fails the
        // case too.
        EXPECT_EQ(Messages(held.diagnostics), c.messages) << c.releases.back();
    }
    EXPECT_EQ(Hold({"month 2027-01"}, {"2026-12-01 | A | demo | X"}, today).ledger.issueMonth, MonthIndex(2027, 1))
        << "the issue's month, not the latest release's";
}

TEST(IssueFile, TodayIsTheDayOfSourceDateEpoch) {
    const char* was = std::getenv("SOURCE_DATE_EPOCH");
    // Copied at once, because the setenv calls below may overwrite or free the text that getenv
    // points to. Afterwards the pointer is only compared with null.
    const std::string kept = was != nullptr ? was : "";
    setenv("SOURCE_DATE_EPOCH", "1797811200", 1);  // 2026-12-21 00:00 UTC
    // EXPECT rather than ASSERT: a failure must not leave the test before the variable is put
    // back.
    EXPECT_EQ(Today(), DayNumber(2026, 12, 21));
    setenv("SOURCE_DATE_EPOCH", "951782400", 1);  // 2000-02-29 00:00 UTC
    EXPECT_EQ(Today(), DayNumber(2000, 2, 29));
    // A variable that was not set is removed again, since being unset and being empty are
    // different states.
    if (was != nullptr)
        setenv("SOURCE_DATE_EPOCH", kept.c_str(), 1);
    else
        unsetenv("SOURCE_DATE_EPOCH");
}

TEST(IssueFile, TheNextIssueReplacesOnlyTheMonthAndNumberLines) {
    const std::vector<std::string> lines = {"# The issue.", "month 2026-12", "  number 1", "future-dates allowed"};
    std::vector<std::string> out;
    ASSERT_TRUE(NextIssueLines(lines, MonthIndex(2027, 1), 2, out));
    // The two changed lines are written afresh, so the indent before 'number' is gone; the comment
    // and the future-dates line come through as they were.
    EXPECT_EQ(out, (std::vector<std::string>{"# The issue.", "month 2027-01", "number 2", "future-dates allowed"}));
    ASSERT_TRUE(NextIssueLines({"month 2026-12"}, MonthIndex(2027, 1), 2, out));
    // One line, although out still held four from the call before: the result replaces what was
    // there.
    EXPECT_EQ(out, (std::vector<std::string>{"month 2027-01"})) << "no number line is made up";
    EXPECT_FALSE(NextIssueLines({"# no month"}, MonthIndex(2027, 1), 2, out));
}

TEST(IssueFile, AnIssuesMonthLiesUpToTheYearAfterTheDayOfTheBuild) {
    int month = 0;
    EXPECT_TRUE(ParseIssueMonth("2027-12", BuildDay, month));
    EXPECT_EQ(month, MonthIndex(2027, 12));
    EXPECT_TRUE(ParseIssueMonth("1980-01", BuildDay, month));
    EXPECT_FALSE(ParseIssueMonth("2028-01", BuildDay, month));
    EXPECT_FALSE(ParseIssueMonth("9999-12", BuildDay, month));
    EXPECT_FALSE(ParseIssueMonth("1979-12", BuildDay, month));
    // Eleven days after BuildDay the year has turned, and the month refused above is accepted.
    EXPECT_TRUE(ParseIssueMonth("2028-01", DayNumber(2027, 1, 1), month)) << "the bound follows the day of the build";
}

}  // namespace
