/*
 * Turns a table marker into page lines, and holds figures quoted in the prose against the charts.
 * Both functions answer through two texts: problem for a marker that cannot be understood,
 * failedCheck for one that is well formed but does not agree with the ledger or the charts.
 * Neither clears these texts, and both read one of them back, so the caller has to pass them in
 * empty. Both rely on the charts standing in the order month, year, all time.
 */
#include "page_markers.h"

#include <algorithm>

#include "common/cp437.h"
#include "gfx/layout.h"
#include "near_names.h"
#include "words.h"

// Returns false when the marker gives no usable lines, with the reason in problem. A failedCheck
// alone does not make it false.
bool ExpandMarker(const std::string& marker, const IssueData& issue, const Charts& charts,
                  std::vector<std::string>& out, std::string& problem, std::string& failedCheck) {
    const std::size_t space = marker.find(' ');
    // The name ends at the first space and all the rest is the argument, so a group's name may
    // hold spaces: '@group-stats Chalk Dragons' asks for 'Chalk Dragons'. Without a space the
    // whole marker is the name.
    const std::string name = marker.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : Trim(marker.substr(space + 1));
    const Ledger& ledger = issue.ledger;
    const Rules& rules = issue.rules;
    if (name == "@monthly-chart")
        out = ChartLines(charts[0]);
    else if (name == "@yearly-chart")
        out = ChartLines(charts[1]);
    else if (name == "@alltime-chart")
        out = ChartLines(charts[2]);
    else if (name == "@month-winners")
        out = MonthWinnersLines(ledger, rules);
    else if (name == "@year-winners")
        out = YearWinnersLines(ledger, rules);
    else if (name == "@point-rules")
        out = PointRulesLines(rules);
    else if (name == "@reject-rules")
        out = RejectRulesLines(rules);
    else if (name == "@listing-rules")
        out = ListingRulesLines(rules);
    else if (name == "@ledger-numbers")
        out = LedgerNumbersLines(ledger, rules);
    else if (name == "@month-releases")
        out = MonthReleasesLines(ledger, rules);
    else if (name == "@month-numbers")
        out = MonthNumbersLines(ledger, rules);
    else if (name == "@group-stats" || name == "@group-ledger") {
        if (argument.empty()) {
            problem = "'" + name + "' takes a group's name";
            return false;
        }
        if (name == "@group-ledger") {
            out = GroupLedgerLines(ledger, rules, charts, argument, problem);
            // The result rests on problem alone, so a text left in it from an earlier marker would
            // count as a failure here.
            return problem.empty();
        }
        // A group without a release this month is noted, but its lines are still made below and
        // the marker counts as expanded.
        if (!HasReleaseInIssueMonth(ledger, argument))
            failedCheck = "group '" + Cp437ToUtf8(argument) + "' has no release in the issue's month, " +
                          MonthName(ledger.issueMonth) + DidYouMean(argument, LedgerGroups(ledger));
        out = GroupStatsLines(ledger, rules, argument);
    } else if (name == "@tune") {
        // Exactly one digit is taken, so '03' is refused. The range is checked before the index is
        // made: '3' reads tunes[2], in the order ParseTunes stores them.
        if (argument.size() != 1 || argument[0] < '1' || argument[0] - '0' > TuneCount) {
            problem = "'@tune' takes a tune number from 1 to " + std::to_string(TuneCount);
            return false;
        }
        const Tune& tune = issue.tunes[static_cast<std::size_t>(argument[0] - '1')];
        out = {" Tune " + argument + ": \"" + tune.title + "\" by " + tune.composer};
    } else {
        problem = "unknown table marker '" + Cp437ToUtf8(name) + "'";
        return false;
    }
    return true;
}

// '@check month Chalk Dragons | points 120 | position 3' looks up the group's row in the month
// chart and compares two figures with it.
void CheckFigures(const std::string& line, const Charts& charts, const std::vector<std::string>& groups,
                  std::string& problem, std::string& failedCheck) {
    // Cuts the marker's name off by its length without looking at it, so the line must begin with
    // '@check'.
    std::vector<std::string> fields = SplitFields(line.substr(std::string("@check").size()));
    const std::size_t space = fields[0].find(' ');
    const std::string period = fields[0].substr(0, space);
    const std::string group = space == std::string::npos ? "" : Trim(fields[0].substr(space + 1));
    if ((period != "month" && period != "year" && period != "alltime") || group.empty() || fields.size() < 2) {
        problem = "expected '@check month|year|alltime GROUP | FIELD VALUE ...'";
        return;
    }
    const std::vector<ChartRow>& chart = charts[period == "month" ? 0 : period == "year" ? 1 : 2];
    // The group must match to the letter; a name in another case is not found and leads to the
    // suggestion below.
    const auto row = std::find_if(chart.begin(), chart.end(), [&](const ChartRow& r) { return r.group == group; });
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::size_t gap = fields[i].find(' ');
        const std::string field = fields[i].substr(0, gap);
        const std::string quoted = gap == std::string::npos ? "" : Trim(fields[i].substr(gap + 1));
        // Tested before the row, so a misspelt figure is a problem even when the group is not in
        // the chart.
        if (field != "position" && field != "points" && field != "releases" && field != "movement") {
            problem =
                "unknown figure '" + Cp437ToUtf8(field) + "'; figures are position, points, releases and movement";
            return;
        }
        if (row == chart.end()) {
            // A group that is in the list is spelt correctly and merely absent from this chart, so
            // no other name is suggested.
            const bool known = std::find(groups.begin(), groups.end(), group) != groups.end();
            failedCheck = "group '" + Cp437ToUtf8(group) + "' is not in the " + period + " chart" +
                          (known ? "" : DidYouMean(group, groups));
            // Goes on instead of returning, so that the names of the remaining figures are still
            // checked.
            continue;
        }
        // Numbers are turned into text and compared as text, since movement is text too: a quoted
        // '07' does not equal 7.
        const std::string actual = field == "position"   ? std::to_string(row->position)
                                   : field == "points"   ? std::to_string(row->points)
                                   : field == "releases" ? std::to_string(row->releases)
                                                         : row->movement;
        // The first figure that disagrees is kept; later ones do not overwrite it.
        if (actual != quoted && failedCheck.empty())
            failedCheck = "the prose says " + Possessive(Cp437ToUtf8(group)) + " " + period + " " + field + " is " +
                          Cp437ToUtf8(quoted) + ", the chart says " + actual;
    }
}
