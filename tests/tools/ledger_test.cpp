// The charts computed from a small ledger: points, order, movement and the per-group statistics.
#include "ledger.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Fixture {
    Diagnostics diagnostics;
    Rules rules;
    Ledger ledger;
};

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
    EXPECT_EQ(Chart(f.ledger, f.rules, Period::Month).at(0).movement, "SAME");
}

TEST(Ledger, LongerPeriodsKeepGroupsWithoutAReleaseThisMonth) {
    const Fixture f = Build(Scene);
    std::map<std::string, ChartRow> year = ByGroup(Chart(f.ledger, f.rules, Period::Year));
    EXPECT_EQ(year["Alpha"].points, 52);
    EXPECT_EQ(year["Delta"].points, 12);
    EXPECT_EQ(year["Echo"].movement, "NEW");
    const Fixture quiet = Build({"2026-11-01 | Alpha | demo | A", "2026-12-01 | Beta | tool | B"});
    std::map<std::string, ChartRow> month = ByGroup(Chart(quiet.ledger, quiet.rules, Period::Month));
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
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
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
    std::vector<std::string> all = ChartLines(Chart(f.ledger, f.rules, Period::AllTime));
    for (const auto& part :
         {MonthWinnersLines(f.ledger, f.rules), YearWinnersLines(f.ledger, f.rules), PointRulesLines(f.rules),
          RejectRulesLines(f.rules), ListingRulesLines(f.rules), GroupStatsLines(f.ledger, f.rules, "Beta")})
        all.insert(all.end(), part.begin(), part.end());
    for (const std::string& line : all) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(MonthWinnersLines(f.ledger, f.rules).size(), 13u) << "a header and one row per month of the year";
    EXPECT_EQ(ListingRulesLines(f.rules).size(), 2u);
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
