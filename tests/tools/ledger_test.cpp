// The charts computed from a small ledger: points, order, movement and the per-group statistics.
#include "ledger.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Carries the rules along with the ledger because the ledger stores releases, while the charts and
// printed tables need the points of each kind too.
struct Fixture {
    Diagnostics diagnostics;
    Rules rules;
    Ledger ledger;
};

// Parses the releases under one fixed set of rules: a demo is worth 20 points, an intro 12, a tool
// 6, and "late" is the only reason for rejection. The rules come first because the ledger's kinds
// and reasons are checked against them. No issue is applied, so a monthly chart is that of the
// latest release's month.
Fixture Build(const std::vector<std::string>& releases) {
    Fixture f;
    f.rules = ParseRules(
        "rules.txt",
        {"# kinds", "points demo 20 Demo", "points intro 12 Intro", "points tool 6 Tool",
         "reject late Released after the closing date.", "listing 1 At least one point.", "listing 0 Printed only."},
        f.diagnostics);
    f.ledger = ParseLedger("ledger.txt", releases, f.rules, f.diagnostics);
    return f;
}

// Gives each kind of movement a group. November ranks Beta 24, Alpha 20, Gamma 6; December ranks
// Alpha 32, Gamma 26, Beta 12, with Delta returning after a month without a release and Echo
// appearing for the first time. Changing a line shifts the totals that several tests below expect.
const std::vector<std::string> Scene = {
    "2026-10-02 | Delta | tool | Old Tool",   // before November: Delta comes back in December
    "2026-11-03 | Alpha | demo | Alpha One",  // November: Alpha 20, Beta 24, Gamma 6
    "2026-11-04 | Beta | intro | Beta One",
    "2026-11-05 | Beta | intro | Beta Two",
    "2026-11-06 | Gamma | tool | Gamma One",
    "2026-12-01 | Alpha | demo | Alpha Two",  // December: Alpha 32, Gamma 26, Beta 12, Delta 6, Echo 6
    "2026-12-02 | Alpha | intro | Alpha Three",
    "2026-12-03 | Beta | intro | Beta Three",
    "2026-12-04 | Beta | demo | Beta Late | rejected: late",
    "2026-12-05 | Gamma | demo | Gamma Two",
    "2026-12-06 | Gamma | tool | Gamma Three",
    "2026-12-07 | Delta | tool | Delta Back",
    "2026-12-08 | Echo | tool | Echo First",
};

// Loses the order of the chart, which therefore has to be checked on the vector. Looking up a
// missing group with [] adds an empty row, so it shows as wrong points or movement rather than as
// an absence.
std::map<std::string, ChartRow> ByGroup(const std::vector<ChartRow>& chart) {
    std::map<std::string, ChartRow> rows;
    for (const ChartRow& row : chart) rows[row.group] = row;
    return rows;
}

TEST(Ledger, MonthlyChartRanksAndMoves) {
    const Fixture f = Build(Scene);
    ASSERT_FALSE(f.diagnostics.HasErrors());
    const std::vector<ChartRow> chart = Chart(f.ledger, f.rules, Period::Month);
    std::vector<std::string> order;
    for (const ChartRow& row : chart) order.push_back(row.group);
    // Delta and Echo tie on points and releases: the name decides.
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "Gamma", "Beta", "Delta", "Echo"}));
    // Movement is the place in November less the place in December: Alpha goes from 2 to 1, Gamma
    // from 3 to 2, Beta from 1 to 3. Had Beta's late demo counted, it would have 32 points and two
    // releases, level with Alpha.
    std::map<std::string, ChartRow> rows = ByGroup(chart);
    EXPECT_EQ(rows["Alpha"].points, 32);
    EXPECT_EQ(rows["Alpha"].movement, "UP 1");
    EXPECT_EQ(rows["Gamma"].movement, "UP 1");
    EXPECT_EQ(rows["Beta"].movement, "DOWN 2");
    EXPECT_EQ(rows["Beta"].points, 12) << "a rejected release scores nothing";
    EXPECT_EQ(rows["Beta"].releases, 1);
    EXPECT_EQ(rows["Delta"].movement, "BACK");
    EXPECT_EQ(rows["Echo"].movement, "NEW");
}

TEST(Ledger, SameWhenThePositionHolds) {
    const Fixture f = Build({"2026-11-01 | Alpha | demo | A", "2026-12-01 | Alpha | demo | B"});
    // The chart has one row, first in both months. Should it be empty, at() throws and the test
    // fails instead of reading past the end.
    EXPECT_EQ(Chart(f.ledger, f.rules, Period::Month).at(0).movement, "SAME");
}

TEST(Ledger, LongerPeriodsKeepGroupsWithoutAReleaseThisMonth) {
    const Fixture f = Build(Scene);
    std::map<std::string, ChartRow> year = ByGroup(Chart(f.ledger, f.rules, Period::Year));
    // The year adds November to December: 20 + 20 + 12 for Alpha. Delta's 12 are its tools of
    // October and December, 6 each.
    EXPECT_EQ(year["Alpha"].points, 52);
    EXPECT_EQ(year["Delta"].points, 12);
    EXPECT_EQ(year["Echo"].movement, "NEW");
    // Alpha has 20 points from November and nothing in December, Beta 6 from December. Over all
    // time Alpha therefore keeps first place without a new release, while Beta enters below it.
    const Fixture quiet = Build({"2026-11-01 | Alpha | demo | A", "2026-12-01 | Beta | tool | B"});
    std::map<std::string, ChartRow> month = ByGroup(Chart(quiet.ledger, quiet.rules, Period::Month));
    // Uses count because [] would create the row whose absence is being checked.
    EXPECT_EQ(month.count("Alpha"), 0u) << "no release this month, not in the monthly chart";
    std::map<std::string, ChartRow> all = ByGroup(Chart(quiet.ledger, quiet.rules, Period::AllTime));
    EXPECT_EQ(all["Alpha"].movement, "SAME");
    EXPECT_EQ(all["Beta"].movement, "NEW");
}

TEST(Ledger, ChartTotalsEqualTheGroupStatistics) {
    const Fixture f = Build(Scene);
    for (const ChartRow& row : Chart(f.ledger, f.rules, Period::Month)) {
        const std::vector<std::string> lines = GroupStatsLines(f.ledger, f.rules, row.group);
        int sum = 0;
        // Skips the header at index 0 and the total at the end. Writing i + 1 < size avoids size -
        // 1, which would wrap to a huge number for an empty list.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            // The points are the last word of a line, with "rejected" in their place for a release
            // that scored nothing. Beta's month thus sums to 12, and its last line must hold ": 12
            // points from 1".
            const std::string points = lines[i].substr(lines[i].find_last_of(' ') + 1);
            if (points != "rejected") sum += std::stoi(points);
        }
        EXPECT_EQ(sum, row.points) << row.group;
        EXPECT_NE(lines.back().find(": " + std::to_string(row.points) + " points from " + std::to_string(row.releases)),
                  std::string::npos)
            << lines.back();
    }
}

TEST(Ledger, PrintedLinesFitTheView) {
    const Fixture f = Build(Scene);
    // The all-time chart is used because it keeps groups that are quiet this month and so has the
    // most rows to measure. Beta's statistics bring in a line with a rejection.
    std::vector<std::string> all = ChartLines(Chart(f.ledger, f.rules, Period::AllTime));
    for (const auto& part :
         {MonthWinnersLines(f.ledger, f.rules), YearWinnersLines(f.ledger, f.rules), PointRulesLines(f.rules),
          RejectRulesLines(f.rules), ListingRulesLines(f.rules), GroupStatsLines(f.ledger, f.rules, "Beta")})
        all.insert(all.end(), part.begin(), part.end());
    for (const std::string& line : all) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(MonthWinnersLines(f.ledger, f.rules).size(), 13u) << "a header and one row per month of the year";
    EXPECT_EQ(ListingRulesLines(f.rules).size(), 2u);
}

TEST(Ledger, DatesAreDaysOfTheCalendar) {
    struct Case {
        const char* date;
        const char* message;  // empty when the day is good
    };
    // The Februaries cover the leap year rule: 2024 divides by 4 and has a 29th, 2100 divides by
    // 100 but not by 400 and has none, 2000 divides by 400 and has one. A month 13 or a missing
    // digit fails as a format, before the calendar is asked, and a well-formed year too early gets
    // a message of its own.
    const Case cases[] = {
        {"2026-02-28", ""},
        {"2024-02-29", ""},
        {"2000-02-29", ""},
        {"1980-01-01", ""},
        {"2026-02-29", "'2026-02-29' is not a day of the calendar: February 2026 has 28 days"},
        {"2100-02-29", "'2100-02-29' is not a day of the calendar: February 2100 has 28 days"},
        {"2026-02-31", "'2026-02-31' is not a day of the calendar: February 2026 has 28 days"},
        {"2026-04-31", "'2026-04-31' is not a day of the calendar: April 2026 has 30 days"},
        {"2026-12-00", "'2026-12-00' is not a day of the calendar: December 2026 has 31 days"},
        {"0001-01-01", "'0001-01-01' is before 1980, the ledger's first year"},
        {"1979-12-31", "'1979-12-31' is before 1980, the ledger's first year"},
        {"2026-13-01", "'2026-13-01' is not a date YYYY-MM-DD"},
        {"2026-1-01", "'2026-1-01' is not a date YYYY-MM-DD"},
        {"+026-01-01", "'+026-01-01' is not a date YYYY-MM-DD"},
    };
    for (const Case& c : cases) {
        const Fixture f = Build({"2026-11-01 | Alpha | demo | A", std::string(c.date) + " | Alpha | demo | B"});
        if (*c.message == '\0') {
            EXPECT_FALSE(f.diagnostics.HasErrors()) << c.date;
            continue;
        }
        ASSERT_EQ(f.diagnostics.entries.size(), 1u) << c.date;
        EXPECT_EQ(f.diagnostics.entries[0].line, 2);
        EXPECT_EQ(f.diagnostics.entries[0].message, c.message);
    }
}

// What rules.txt says is checked there, at its line: the tables that print it then always fit.
TEST(Ledger, RulesOutOfBoundsAreErrorsOfTheRulesFile) {
    struct Case {
        std::string rule;
        const char* message;
    };
    // The lengths are one past each limit, 41 for a label and 77 for a reason or condition, with
    // 300 as a far larger one. The last case is a euro sign, which the code page lacks.
    const Case cases[] = {
        {"points demo 1000 Demo", "a kind is worth 0 to 999 points"},
        {"points demo 999999 Demo", "a kind is worth 0 to 999 points"},
        {"points demo 20 " + std::string(41, 'x'), "a kind's label has at most 40 characters; this one has 41"},
        {"points demo 20 " + std::string(300, 'x'), "a kind's label has at most 40 characters; this one has 300"},
        {"reject late " + std::string(77, 'y'), "a reason has at most 76 characters; this one has 77"},
        {"listing 0 " + std::string(77, 'z'), "a condition has at most 76 characters; this one has 77"},
        {"points demo 20 D\xE2\x82\xAC", "character U+20AC '\xE2\x82\xAC' is not in code page 437"},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        // The good rule before it means the file still has a points rule when the tested one is
        // refused, so the single entry is about the bound.
        ParseRules("rules.txt", {"points intro 12 Intro", c.rule}, d);
        ASSERT_EQ(d.entries.size(), 1u) << c.rule;
        EXPECT_EQ(d.entries[0].file, "rules.txt");
        EXPECT_EQ(d.entries[0].line, 2);
        EXPECT_EQ(d.entries[0].message, c.message);
    }
    Diagnostics d;
    // The largest values allowed, 999 points, a label of 40 and a reason of 76 characters, must
    // pass without a message, and the points table must still fit in 80 columns with them.
    const Rules rules =
        ParseRules("rules.txt", {"points demo 999 " + std::string(40, 'x'), "reject late " + std::string(76, 'y')}, d);
    EXPECT_TRUE(d.entries.empty()) << "the bounds themselves are allowed";
    for (const std::string& line : PointRulesLines(rules)) EXPECT_LE(line.size(), 80u) << line;
}

// A message about the whole file has no line number after its name. Comment lines do not count as
// releases, so a ledger of nothing else is as empty as one without lines.
TEST(Ledger, AnEmptyFileIsNamedAsAWhole) {
    Diagnostics d;
    const Rules rules = ParseRules("rules.txt", {}, d);
    ParseLedger("ledger.txt", {"# only a comment"}, rules, d);
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(FormatDiagnostic(d.entries[0]), "rules.txt: no 'points' rules");
    EXPECT_EQ(FormatDiagnostic(d.entries[1]), "ledger.txt: the ledger holds no release");
}

// Names, titles and limits count characters, not the bytes of their UTF-8.
TEST(Ledger, NamesCountCharactersAndChartRowsLineUp) {
    // Thirteen characters but 26 bytes, as long on screen as "Plain Orchard". A limit or padding
    // that counted bytes would treat the two differently.
    const std::string thirteen = "ÉÉÉÉÉÉÉÉÉÉÉÉÉ";
    const Fixture f =
        Build({"2026-12-01 | Glàss Örchard | demo | Orchard Under Snow",
               "2026-12-02 | Plain Orchard | demo | Ünder the Snow, Désolé, Naïve",
               "2026-12-03 | " + thirteen + " | tool | T", "2026-12-04 | ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ | tool | T2",
               "2026-12-05 | ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ | tool | T3"});
    ASSERT_EQ(f.diagnostics.entries.size(), 1u) << "only the name of 25 characters is too long, and left out";
    EXPECT_EQ(f.diagnostics.entries[0].line, 5);
    EXPECT_EQ(f.diagnostics.entries[0].message, "a group name has 1 to 24 characters");
    const std::vector<std::string> lines = ChartLines(Chart(f.ledger, f.rules, Period::Month));
    // The header and four rows: the release under the name of 25 characters is dropped, while the
    // name of exactly 24 stays.
    ASSERT_EQ(lines.size(), 5u);
    // The two orchards tie at 20 points from one release each, so the name puts Glàss first. Names
    // are held and printed in code page 437, one byte a character, which is why the accented
    // letters appear as 85 and 99.
    EXPECT_EQ(lines[1], "    1. Gl\x85ss \x99rchard ...................     20         1  NEW");
    EXPECT_EQ(lines[2], "    2. Plain Orchard ...................     20         1  NEW");
    // The number takes 7 columns, the name 13, the space and dots 20, so the first 40 bytes show
    // that the filling is as long as in the rows above.
    EXPECT_EQ(lines[3].substr(0, 40), "    3. " + std::string(13, '\x90') + " ...................");
    // The title has four accented letters, the other group's has none. Equal line sizes show that
    // the title column is padded by characters too.
    for (const std::string& title : {GroupStatsLines(f.ledger, f.rules, "Plain Orchard")[1]})
        EXPECT_EQ(title.size(), GroupStatsLines(f.ledger, f.rules, "Gl\x85ss \x99rchard")[1].size());
}

TEST(Ledger, ALedgerHoldsABoundedNumberOfReleases) {
    // Identical lines are fine here: each counts as a release of its own, which gives 20 points
    // for every one kept. Only the line past the limit raises an error, and it is left out of the
    // ledger and the points.
    std::vector<std::string> releases(MaxReleases + 1, "2026-12-01 | Alpha | demo | A");
    const Fixture f = Build(releases);
    ASSERT_EQ(f.diagnostics.entries.size(), 1u);
    EXPECT_EQ(f.diagnostics.entries[0].line, MaxReleases + 1);
    EXPECT_EQ(f.ledger.releases.size(), static_cast<std::size_t>(MaxReleases));
    EXPECT_EQ(RankPeriod(f.ledger, f.rules, Period::AllTime, f.ledger.issueMonth).at(0).points, 20 * MaxReleases);
}

// Warnings, with the line of the later release and of the one it contradicts.
TEST(Ledger, AHistoryThatCannotBeRightIsAWarning) {
    struct Case {
        std::vector<std::string> releases;
        std::vector<std::string> warnings;  // "LINE: message"
    };
    // Version parts compare as numbers, so 1.10 is above 1.9, and Roman numerals count as well, IV
    // above II. In "Cairn v2" the v is ignored, which makes 2, 2.0.1, 3 a rising row. Titles match
    // across groups regardless of case, and also when only the version differs, as in Anvilasm 2.5
    // and 2.6.
    const Case cases[] = {
        {{"2022-01-15 | Velour | tool | Cairnview 1.9", "2022-03-07 | Velour | tool | Cairnview 1.2"},
         {"2: 'Cairnview 1.2' comes after 'Cairnview 1.9' (line 1): the version goes down"}},
        // Time decides, not the order of the ledger's lines.
        {{"2022-03-07 | Velour | tool | Cairnview 1.2", "2022-01-15 | Velour | tool | Cairnview 1.9"},
         {"1: 'Cairnview 1.2' comes after 'Cairnview 1.9' (line 2): the version goes down"}},
        {{"2022-01-15 | Velour | tool | Cairn 1.10", "2022-03-07 | Velour | tool | Cairn 1.9"},
         {"2: 'Cairn 1.9' comes after 'Cairn 1.10' (line 1): the version goes down"}},
        {{"2022-01-15 | Velour | tool | Cairn v2", "2022-03-07 | Velour | tool | Cairn 2.0.1",
          "2022-04-07 | Velour | tool | Cairn 3"},
         {}},
        {{"2022-01-15 | Chalk | tool | Sketchbook IV", "2022-03-07 | Chalk | tool | Sketchbook II"},
         {"2: 'Sketchbook II' comes after 'Sketchbook IV' (line 1): the version goes down"}},
        {{"2022-01-15 | Alpha | demo | Patient Drumlin", "2023-01-15 | Beta | demo | Patient drumlin"},
         {"2: 'Patient drumlin' is also a title by Alpha (line 1); a title belongs to one group"}},
        {{"2022-01-15 | Alpha | tool | Anvilasm 2.5", "2023-01-15 | Beta | tool | Anvilasm 2.6"},
         {"2: 'Anvilasm 2.6' continues 'Anvilasm 2.5' by Alpha (line 1); a title belongs to one group"}},
        {{"2022-01-15 | Alpha | intro | Weir 4k", "2023-01-15 | Beta | intro | Weir 64k",
          "2023-02-15 | Alpha | demo | Patient Drumlin | rejected: late",
          "2023-03-15 | Alpha | demo | Patient Drumlin"},
         {}},  // sizes are no versions; a group may bring a title again
    };
    for (const Case& c : cases) {
        Fixture f = Build(c.releases);
        ASSERT_FALSE(f.diagnostics.HasErrors()) << c.releases[0];
        // Adds its findings to the diagnostics of the parsing. Those were just shown to hold no
        // error, so an entry with the error flag set in the loop below would come from this check,
        // which may only warn.
        CheckLedgerHistory("ledger.txt", f.ledger, f.diagnostics);
        std::vector<std::string> warnings;
        for (const Diagnostic& d : f.diagnostics.entries) {
            EXPECT_FALSE(d.error);
            warnings.push_back(std::to_string(d.line) + ": " + d.message);
        }
        EXPECT_EQ(warnings, c.warnings) << c.releases[0];
    }
}

TEST(Ledger, MalformedLinesAreErrorsWithTheirLine) {
    const Fixture f = Build({"2026-12-01 | Alpha | demo | Fine", "2026-13-01 | Alpha | demo | Bad date",
                             "2026-12-02 | Alpha | film | Bad kind", "2026-12-03 | Alpha | demo",
                             "2026-12-04 | Alpha | demo | Bad reason | rejected: lazy"});
    std::vector<int> lines;
    for (const Diagnostic& d : f.diagnostics.entries) lines.push_back(d.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5}));
}

}  // namespace
