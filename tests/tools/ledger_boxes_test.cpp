// The tables the ledger writes into the pages: a group's FROM THE LEDGER box, the ledger's numbers, and the
// issue's month day by day and kind by kind, line for line.
#include "ledger_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"

namespace {

// Builds small ledgers and compares the boxes and lists made from them with the exact lines
// expected. Build parses rules and releases, sets the issue's month and works out the charts; the
// Scene keeps all of it together for the functions under test. The boxes come back in code page
// 437, one byte to a column, and Utf8 converts them so that the expected boxes can be written as
// they look. Where a test measures width, it counts the code page bytes, not the UTF-8 ones.
struct Scene {
    Diagnostics diagnostics;
    Rules rules;
    Ledger ledger;
    std::vector<ChartRow> charts[3];
};

// The words after the bar are the forms for one, for many and for a row of the month's list:
// 'graphics collections' is in the boxes, plain 'graphics' in the list. The intro rule gives no
// forms, and the tests still expect 'an intro', 'intros' and 'intro'.
const std::string GraphicsRule =
    "points graphics 8 Graphics collection | a graphics collection, graphics collections, "
    "graphics";

Scene Build(const std::vector<std::string>& releases, int month) {
    Scene s;
    s.rules = ParseRules("rules.txt",
                         {"points demo 20 Demo | a demo, demos", "points intro 12 Intro (up to 64k)", GraphicsRule,
                          "reject late Too late.", "listing 1 A point."},
                         s.diagnostics);
    s.ledger = ParseLedger("ledger.txt", releases, s.rules, s.diagnostics);
    // Set before the charts are made: Chart is given a period but no month, so the month has to be
    // in the ledger by then.
    s.ledger.issueMonth = month;
    // The order matters, because GroupLedgerLines gets the bare array: month, year, then all time.
    s.charts[0] = Chart(s.ledger, s.rules, Period::Month);
    s.charts[1] = Chart(s.ledger, s.rules, Period::Year);
    s.charts[2] = Chart(s.ledger, s.rules, Period::AllTime);
    return s;
}

// The scene's December 2026: Orca come back after a year, Kelp are new, Reef released nothing this month.
const std::vector<std::string> Releases = {
    "2024-03-02 | Orca | graphics | Tide Pool",
    "2025-01-05 | Orca | graphics | Fins",
    "2025-11-20 | Orca | demo | Deep Water | rejected: late",
    "2026-06-01 | Reef | demo | Coral",
    "2026-06-02 | Reef | demo | Coral Two",
    "2026-06-03 | Reef | intro | Polyp",
    "2026-11-30 | Reef | intro | Anemone",
    "2026-12-01 | Kelp | intro | Frond",
    "2026-12-03 | Orca | graphics | Pod",
    "2026-12-03 | Orca | demo | Breach",
    "2026-12-09 | Kelp | graphics | Holdfast | rejected: late",
};

// Converts line by line, so the count and order of the lines, which the tests index by number,
// stay the same.
std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(Cp437ToUtf8(line));
    return out;
}

TEST(LedgerBoxes, AGroupsBoxSaysItsHistoryPlacesAndTotals) {
    const Scene s = Build(Releases, MonthIndex(2026, 12));
    // A release line that did not parse would only show later as a wrong total, so the test stops
    // here on any message.
    ASSERT_TRUE(s.diagnostics.entries.empty());
    std::string problem;
    // The rejected Deep Water counts as history, being the last release before the month, but not
    // towards the total: 8 + 8 + 8 + 20 is 44 points from 4 releases. It does not count as a kind
    // either. With it there would be 2 demos to 3 graphics, enough for a second kind; without it
    // there is 1.
    const std::vector<std::string> orca = {
        "  ┌─ FROM THE LEDGER ────────────────────────────────────────────────┐",
        "  │ In the ledger since .. March 2024                                │",
        "  │ Before this month .... November 2025, Deep Water                 │",
        "  │ Mostly releases ...... graphics collections                      │",
        "  │ This month's chart ... 1st, back in the chart                    │",
        "  │ Yearly chart 2026 .... 2nd, back in the chart                    │",
        "  │ All-time chart ....... 2nd, no change                            │",
        "  │ All-time total ....... 4 accepted releases, 44 points            │",
        "  └──────────────────────────────────────────────────────────────────┘",
    };
    EXPECT_EQ(Utf8(GroupLedgerLines(s.ledger, s.rules, s.charts, "Orca", problem)), orca);
    // Holdfast was rejected, so Kelp has one accepted release, the intro of 12 points, and 'so
    // far' is said of that one alone.
    const std::vector<std::string> kelp = {
        "  ┌─ FROM THE LEDGER ────────────────────────────────────────────────┐",
        "  │ In the ledger since .. December 2026                             │",
        "  │ Before this month .... never: this is their first month          │",
        "  │ Mostly releases ...... an intro, so far                          │",
        "  │ This month's chart ... 2nd, a new entry                          │",
        "  │ Yearly chart 2026 .... 3rd, a new entry                          │",
        "  │ All-time chart ....... 3rd, a new entry                          │",
        "  │ All-time total ....... 1 accepted release, 12 points             │",
        "  └──────────────────────────────────────────────────────────────────┘",
    };
    EXPECT_EQ(Utf8(GroupLedgerLines(s.ledger, s.rules, s.charts, "Kelp", problem)), kelp);
    // The last release before the month was in the issue's own year, so November stands without
    // it, unlike Orca's November 2025. Two demos and two intros make 20 + 20 + 12 + 12, or 64
    // points, which keeps Reef first in the year and of all time with nothing released in
    // December.
    const std::vector<std::string> reef = {
        "  ┌─ FROM THE LEDGER ────────────────────────────────────────────────┐",
        "  │ In the ledger since .. June 2026                                 │",
        "  │ Before this month .... November, Anemone                         │",
        "  │ Mostly releases ...... demos and intros                          │",
        "  │ This month's chart ... not listed: no points this month          │",
        "  │ Yearly chart 2026 .... 1st, no change                            │",
        "  │ All-time chart ....... 1st, no change                            │",
        "  │ All-time total ....... 4 accepted releases, 64 points            │",
        "  └──────────────────────────────────────────────────────────────────┘",
    };
    EXPECT_EQ(Utf8(GroupLedgerLines(s.ledger, s.rules, s.charts, "Reef", problem)), reef);
    // One string served all three calls, so none of them reported a problem.
    EXPECT_TRUE(problem.empty()) << problem;
}

TEST(LedgerBoxes, MostlyNamesTheCommonestKindAndASecondWithTwoThirdsAsMany) {
    struct Case {
        std::vector<std::string> kinds;
        const char* mostly;
    };
    // One or two releases are spelled out, and two different ones keep the order of release. From
    // three on the commonest kind leads: 2 intros to 3 demos is just two thirds and is named, 1 to
    // 3 is not. At two each the demos come first, although an intro was released first.
    const Case cases[] = {
        {{"demo"}, "a demo, so far"},
        {{"intro", "demo"}, "an intro and a demo so far"},
        {{"demo", "demo"}, "two demos so far"},
        {{"demo", "demo", "demo", "intro", "intro"}, "demos and intros"},
        {{"demo", "demo", "demo", "intro"}, "demos"},
        {{"graphics", "intro", "intro", "graphics", "graphics"}, "graphics collections and intros"},
        {{"intro", "demo", "intro", "demo"}, "demos and intros"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> releases;
        // Each release gets the next day of December, so the ledger runs in order of date. Days 1
        // to 9 need the leading zero: i = 0 gives 2026-12-01.
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            releases.push_back("2026-12-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + " | Orca | " +
                               c.kinds[i] + " | Title " + std::to_string(i + 1));
        const Scene s = Build(releases, MonthIndex(2026, 12));
        std::string problem;
        const std::vector<std::string> box = Utf8(GroupLedgerLines(s.ledger, s.rules, s.charts, "Orca", problem));
        // Two borders and seven rows. The size also shows that no value ran on to a second line,
        // so row 3 is the one wanted.
        ASSERT_EQ(box.size(), 9u);
        const std::string row = "  │ Mostly releases ...... " + std::string(c.mostly) + " ";
        // Compared only as far as the value goes, so the padding up to the border need not be
        // worked out for each case.
        EXPECT_EQ(box[3].substr(0, row.size()), row);
    }
}

TEST(LedgerBoxes, ALongValueGoesOnUnderItselfAndTheBoxStaysStraight) {
    const Scene s =
        Build({"2025-09-05 | Orca | demo | Thirty Characters Of Title Xyz", "2026-12-01 | Orca | demo | Now"},
              MonthIndex(2026, 12));
    std::string problem;
    const std::vector<std::string> box = Utf8(GroupLedgerLines(s.ledger, s.rules, s.charts, "Orca", problem));
    // One line more than the usual nine, for the rest of the long value.
    ASSERT_EQ(box.size(), 10u);
    // The value is 46 characters, 16 for the month and year and 30 for the title, with 42 columns
    // between the label and the border. 'Title' would end in the 42nd and touch the border, so the
    // break comes before it.
    EXPECT_EQ(box[2], "  │ Before this month .... September 2025, Thirty Characters Of      │");
    EXPECT_EQ(box[3], "  │                        Title Xyz                                 │");
    // Converted back first, because a box character takes three bytes in UTF-8 and one in code
    // page 437.
    for (const std::string& line : box) EXPECT_EQ(ToCp437(line).bytes.size(), 70u) << line;
}

TEST(LedgerBoxes, AGroupTheLedgerDoesNotHoldIsAProblemNamingTheNearOne) {
    const Scene s = Build(Releases, MonthIndex(2026, 12));
    std::string problem;
    // No lines at all come back for an unknown group, rather than an empty box; the reason is in
    // problem.
    EXPECT_TRUE(GroupLedgerLines(s.ledger, s.rules, s.charts, "Orka", problem).empty());
    EXPECT_EQ(problem, "'@group-ledger': the ledger holds no release of 'Orka'; did you mean 'Orca'?");
}

TEST(LedgerBoxes, TheLedgersNumbersCountEveryReleaseAndTheFirstBusiestMonth) {
    const Scene s = Build(Releases, MonthIndex(2026, 12));
    // Rejected releases count in all but the accepted row: the kinds, 4 + 4 + 3, and the years, 1
    // + 2 + 8, both add up to 11. The 4 of December 2026 include the rejected Holdfast.
    const std::vector<std::string> numbers = {
        "   ┌──────────────────────────────────────────────────────────────┐",
        "   │ Releases in the ledger ........... 11                        │",
        "   │   accepted ....................... 9                         │",
        "   │   rejected ....................... 2                         │",
        "   │ Groups that have released ........ 3                         │",
        "   │                                                              │",
        "   │ Demos ............................ 4                         │",
        "   │ Graphics collections ............. 4                         │",
        "   │ Intros ........................... 3                         │",
        "   │                                                              │",
        "   │ Releases in 2024 ................. 1                         │",
        "   │ Releases in 2025 ................. 2                         │",
        "   │ Releases in 2026 ................. 8                         │",
        "   │ Busiest month .................... December 2026, 4          │",
        "   └──────────────────────────────────────────────────────────────┘",
    };
    EXPECT_EQ(Utf8(LedgerNumbersLines(s.ledger, s.rules)), numbers);
    const Scene level =
        Build({"2026-01-09 | Orca | demo | One", "2026-02-01 | Orca | demo | Two"}, MonthIndex(2026, 2));
    // The busiest month is still in row 11, though this ledger has only demos: kinds without a
    // release keep their rows, and only the rows for 2024 and 2025 are gone.
    EXPECT_EQ(Utf8(LedgerNumbersLines(level.ledger, level.rules))[11],
              "   │ Busiest month .................... January 2026, 1           │")
        << "a record is held by the first month to reach it";
}

TEST(LedgerBoxes, TheMonthDayByDayAndKindByKind) {
    const Scene s = Build(Releases, MonthIndex(2026, 12));
    // The second release of a day leaves the date blank. These lines hold no box characters, so
    // they are compared without conversion.
    const std::vector<std::string> days = {
        "    1 Dec   Kelp                 Frond                    intro",
        "    3 Dec   Orca                 Pod                      graphics",
        "            Orca                 Breach                   demo",
        "    9 Dec   Kelp                 Holdfast                 graphics, rejected",
    };
    EXPECT_EQ(MonthReleasesLines(s.ledger, s.rules), days);
    // The 40 points are 20 for the demo, 12 for the intro and 8 for the one accepted graphics
    // collection. Graphics come last despite the higher count, as they do in the rules.
    const std::vector<std::string> kinds = {
        "      ┌──────────────────────────────────────────────────────────┐",
        "      │ Demos ................... 1                              │",
        "      │ Intros .................. 1                              │",
        "      │ Graphics collections .... 2, one of them rejected        │",
        "      │ Points scored in all .... 40                             │",
        "      └──────────────────────────────────────────────────────────┘",
    };
    EXPECT_EQ(Utf8(MonthNumbersLines(s.ledger, s.rules)), kinds);
    // January 2027 is later than every release, so the month is empty while the ledger is not.
    const Scene empty = Build(Releases, MonthIndex(2027, 1));
    EXPECT_EQ(MonthReleasesLines(empty.ledger, empty.rules),
              std::vector<std::string>{"    No release reached the ledger this month."});
}

TEST(LedgerBoxes, AKindsLongWordsKeepEveryBoxStraight) {
    Diagnostics d;
    // Put together by hand because Build has its rules fixed. The charts stay empty; neither the
    // numbers nor the month's list takes them.
    Scene s;
    s.rules = ParseRules("rules.txt",
                         {"points demo 20 Demo | a demonstration of forty characters x, demonstrations of forty "
                          "characters xy, demonstration of forty characters xyz",
                          "reject late Too late."},
                         d);
    // The text after the ASSERT is evaluated only when it fails, so entries[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(d.entries.empty()) << FormatDiagnostic(d.entries[0]);
    s.ledger = ParseLedger("ledger.txt", {"2026-12-01 | Orca | demo | One | rejected: late"}, s.rules, d);
    ASSERT_TRUE(d.entries.empty()) << FormatDiagnostic(d.entries[0]);
    s.ledger.issueMonth = MonthIndex(2026, 12);
    // Checked on the raw code page bytes, where equal size means equal width; after conversion,
    // borders and text rows would differ in length.
    for (const std::vector<std::string>& box :
         {LedgerNumbersLines(s.ledger, s.rules), MonthNumbersLines(s.ledger, s.rules)})
        for (const std::string& line : box) {
            EXPECT_EQ(line.size(), box[0].size()) << Cp437ToUtf8(line);
            // The last byte has to be a right border, the upper right corner or the lower right
            // one, so a value cannot have pushed the edge away.
            EXPECT_NE(std::string("\xB3\xBF\xD9").find(line.back()), std::string::npos) << Cp437ToUtf8(line);
        }
    const std::vector<std::string> numbers = Utf8(LedgerNumbersLines(s.ledger, s.rules));
    // The words for many are 37 characters, too long for the dotted leader. The dots are dropped,
    // two spaces part the label from its number, and the number moves right while the border
    // stays. The first letter is made a capital for the row.
    EXPECT_EQ(numbers[6], "   │ Demonstrations of forty characters xy  1                     │");
    const std::vector<std::string> month = Utf8(MonthNumbersLines(s.ledger, s.rules));
    // A single release that was rejected reads '1, rejected'; the wording 'one of them' is for a
    // larger count.
    EXPECT_EQ(month[1], "      │ Demonstrations of forty characters xy  1, rejected       │");
    // The kind and ', rejected' are 47 characters here and would run far past column 80 after the
    // title.
    for (const std::string& line : MonthReleasesLines(s.ledger, s.rules)) EXPECT_LE(line.size(), 80u) << line;
}

TEST(LedgerBoxes, ARowOfLongNamesTakesItsKindToALineOfItsOwn) {
    const Scene s = Build({"2026-12-01 | Twenty Four Characters X | graphics | Thirty Characters Of Title Xyz | "
                           "rejected: late"},
                          MonthIndex(2026, 12));
    ASSERT_TRUE(s.diagnostics.entries.empty());
    const std::vector<std::string> days = MonthReleasesLines(s.ledger, s.rules);
    ASSERT_EQ(days.size(), 2u);
    // The name of 24 characters overruns its column of 21, so the title follows after one space
    // and ends at column 67. A space and the 18 characters of 'graphics, rejected' would reach 86.
    EXPECT_EQ(days[0], "    1 Dec   Twenty Four Characters X Thirty Characters Of Title Xyz");
    // Set against the right edge: 62 spaces and 18 characters make exactly 80.
    EXPECT_EQ(days[1], std::string(62, ' ') + "graphics, rejected");
    for (const std::string& line : days) EXPECT_LE(line.size(), 80u);
}

}  // namespace
