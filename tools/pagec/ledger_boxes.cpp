/*
 * Turns the ledger into ready-to-print lines: framed boxes of labelled facts and a day-by-day list
 * of the month. The box functions gather counts and text from the releases, hand them to a Box as
 * label and value pairs, then close it and return its lines. The ledger's issue month decides what
 * counts as this month and this year, so it must be set before a call. Widths are string sizes,
 * which works because the text holds one byte a character. Nothing here changes the ledger or the
 * rules; lists of pointers into them live only as long as the call.
 */
#include "ledger_boxes.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/cp437.h"
#include "near_names.h"
#include "source_text.h"
#include "words.h"

namespace {

// Code page 437's single-line box characters.
const std::string Vertical = "\xB3";
const std::string Horizontal = "\xC4";
const std::string TopLeft = "\xDA";
const std::string TopRight = "\xBF";
const std::string BottomLeft = "\xC0";
const std::string BottomRight = "\xD9";

// A box's place on the page: its left edge's column (from 0), the characters between its edges, and the
// width of the dotted labels inside.
struct BoxShape {
    std::size_t indent;
    std::size_t inside;
    std::size_t label;
};
// With its two edges a box ends at indent + inside + 2, here 70, 67 and 66 columns. Row takes
// label + 3 from inside in unsigned arithmetic, so label + 3 must stay below inside: at zero room
// its loop would not end, and below that the room would wrap to a huge number.
constexpr BoxShape GroupBox = {2, 66, 22};
constexpr BoxShape NumbersBox = {3, 62, 34};
constexpr BoxShape MonthBox = {6, 58, 25};
// The fewest characters of a value a row begins beside its label.
constexpr std::size_t MinimumRoom = 12;
// The columns of the month's releases, each at least as wide as this, and where its lines must end.
constexpr std::size_t GroupColumn = 21;
constexpr std::size_t TitleColumn = 25;
constexpr std::size_t LineEnd = 80;

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// The space comes before the dots, so a label as long as the width or longer still ends in one
// space and gets no dots. "Mostly releases" in a width of 22 is 15 characters, a space and 6 dots.
std::string Dotted(const std::string& label, std::size_t width) {
    std::string text = label + " ";
    while (text.size() < width) text += '.';
    return text;
}

// The box's rows, a value too long for its row going on in the next, under itself.
class Box {
public:
    // The title is set into the top edge, with the remaining length filled by line characters:
    // "FROM THE LEDGER" takes 18 of the group box's 66 and leaves 48. The title and its three
    // extra characters must fit inside, as the subtraction is unsigned.
    Box(const BoxShape& shape, const std::string& title) : shape_(shape) {
        const std::string top = title.empty() ? "" : Horizontal + " " + title + " ";
        lines_.push_back(std::string(shape.indent, ' ') + TopLeft + top +
                         Repeat(Horizontal, shape.inside - top.size()) + TopRight);
    }
    void Row(const std::string& label, const std::string& value) {
        // Both empty asks for a blank spacer row; without this case the row would show a column of
        // dots.
        if (label.empty() && value.empty()) {
            Line("");
            return;
        }
        std::string rest = value;
        // The 3 stands for the space before the label, the space after it and one blank column
        // before the right edge. A full label column in the group box leaves 66 - 22 - 3 = 41
        // characters. The min keeps an overlong label from wrapping the unsigned room, giving 0
        // instead.
        std::string lead = Dotted(label, shape_.label);
        // A label longer than the column leaves less room; with too little, the value goes on under the column.
        std::size_t room = shape_.inside - std::min(shape_.inside, lead.size() + 3);
        if (room < MinimumRoom) {
            Line(lead);
            lead = std::string(shape_.label, ' ');
            room = shape_.inside - shape_.label - 3;
        }
        // The body runs at least once, so a label with an empty value still gets its row.
        do {
            std::size_t cut = rest.size();
            if (cut > room) {
                // The search includes the position just past the room, so a word that ends exactly
                // at the limit stays on this row. A word longer than the room is broken at the
                // limit, which also makes each pass take something off the rest.
                cut = rest.rfind(' ', room);
                if (cut == std::string::npos || cut == 0) cut = room;
            }
            Line(lead + " " + rest.substr(0, cut));
            rest = Trim(rest.substr(cut));
            lead = std::string(shape_.label, ' ');
            room = shape_.inside - shape_.label - 3;
        } while (!rest.empty());
    }
    // Call it once, after the last row: each call adds another bottom edge to the lines kept.
    std::vector<std::string> Close() {
        lines_.push_back(std::string(shape_.indent, ' ') + BottomLeft + Repeat(Horizontal, shape_.inside) +
                         BottomRight);
        return lines_;
    }

private:
    void Line(const std::string& text) {
        std::string inside = text.empty() ? "" : " " + text;
        // This pads a short text and also cuts a long one, so the right edge keeps its column
        // whatever the text.
        inside.resize(shape_.inside, ' ');
        lines_.push_back(std::string(shape_.indent, ' ') + Vertical + inside + Vertical);
    }
    BoxShape shape_;
    std::vector<std::string> lines_;
};

// December 2026 becomes 2026 * 12 + 11 = 24323; dividing by 12 gives the year back, and the
// remainder is the month from 0.
int MonthOf(const Release& release) { return MonthIndex(release.year, release.month); }
int DayOf(const Release& release) { return DayNumber(release.year, release.month, release.day); }

// "up four places", "no change", "back in the chart".
std::string Movement(const std::string& movement) {
    if (movement == "NEW") return "a new entry";
    if (movement == "BACK") return "back in the chart";
    if (movement == "SAME") return "no change";
    // Whatever is left must be a direction, a space and a number, as in "UP 4". A row with an
    // empty movement, as RankPeriod gives, would make stoi throw, so the charts passed in must be
    // ones with movements.
    const std::size_t space = movement.find(' ');
    const int places = std::stoi(movement.substr(space + 1));
    return Lower(movement.substr(0, space)) + " " + NumberInWords(places) + (places == 1 ? " place" : " places");
}

// The group's place in a chart and how it moved, or why it is not in it.
std::string ChartEntry(const std::vector<ChartRow>& chart, const std::string& group, int points, const Rules& rules,
                       const char* period) {
    // The points matter only when the group has no row, and must cover the same period as the
    // chart. With a minimum of 5, a group with 3 points is told its points and "5 needed"; with
    // none it gets the shorter text.
    const auto row = std::find_if(chart.begin(), chart.end(), [&](const ChartRow& r) { return r.group == group; });
    if (row != chart.end()) return OrdinalInDigits(row->position) + ", " + Movement(row->movement);
    if (points == 0) return std::string("not listed: no points ") + period;
    return "not listed: " + Counted(points, "point", "points") + " " + period + ", " +
           std::to_string(rules.listingMinimumPoints) + " needed";
}

// What the group's accepted releases mostly are, or, while they are few, each of them.
std::string MostlyReleases(const std::vector<const Release*>& releases, const Rules& rules) {
    // The kinds are compared by address further down, so these pointers must point into
    // rules.kinds itself; pointers to copies would be counted as zero.
    std::vector<const ReleaseKind*> accepted;
    for (const Release* release : releases)
        if (release->rejected.empty()) accepted.push_back(rules.Kind(release->kind));
    if (accepted.empty()) return "nothing accepted so far";
    if (accepted.size() == 1) return accepted[0]->one + ", so far";
    if (accepted.size() == 2)
        return accepted[0] == accepted[1] ? "two " + accepted[0]->many + " so far"
                                          : accepted[0]->one + " and " + accepted[1]->one + " so far";
    std::vector<std::pair<int, const ReleaseKind*>> counts;
    for (const ReleaseKind& kind : rules.kinds)
        counts.emplace_back(static_cast<int>(std::count(accepted.begin(), accepted.end(), &kind)), &kind);
    // From here at least three releases are accepted. The stable sort leaves kinds with equal
    // counts in the rules' order. The two-thirds test is done in whole numbers: 6 and 4 name both
    // kinds (12 >= 12), 6 and 3 only the first (9 < 12).
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // A second kind is named beside the first when it has at least two thirds as many.
    if (counts.size() > 1 && counts[1].first * 3 >= counts[0].first * 2)
        return counts[0].second->many + " and " + counts[1].second->many;
    return counts[0].second->many;
}

}  // namespace

std::vector<std::string> GroupLedgerLines(const Ledger& ledger, const Rules& rules, const Charts& charts,
                                          const std::string& group, std::string& problem) {
    std::vector<const Release*> releases;
    for (const Release& release : ledger.releases)
        if (release.group == group) releases.push_back(&release);
    // Later code reads the first release, so an unknown group must leave here. On success the
    // problem text is left untouched.
    if (releases.empty()) {
        problem = "'@group-ledger': the ledger holds no release of '" + Cp437ToUtf8(group) + "'" +
                  DidYouMean(group, LedgerGroups(ledger));
        return {};
    }
    // The order by day makes the first release the group's start and lets the loop below find the
    // last one before the month; releases of one day keep the ledger's order.
    std::stable_sort(releases.begin(), releases.end(),
                     [](const Release* a, const Release* b) { return DayOf(*a) < DayOf(*b); });
    const Release* before = nullptr;
    int points[3] = {0, 0, 0};
    int accepted = 0;
    // January of the issue's year: for December 2026, 24323 - 11 = 24312.
    const int year = ledger.issueMonth - ledger.issueMonth % 12;
    for (const Release* release : releases) {
        // Each earlier release overwrites the last, so the latest one remains. Rejected releases
        // count here too, while the sums need no such check because a rejected release carries 0
        // points.
        if (MonthOf(*release) < ledger.issueMonth) before = release;
        points[0] += MonthOf(*release) == ledger.issueMonth ? release->points : 0;
        points[1] += MonthOf(*release) >= year ? release->points : 0;
        points[2] += release->points;
        accepted += release->rejected.empty() ? 1 : 0;
    }
    // The year is left out when it is the issue's own: in a 2026 issue a release of March 2026
    // shows "March" and one of 2025 "March 2025", each followed by the title.
    std::string previous = "never: this is their first month";
    if (before != nullptr)
        previous =
            (before->year == ledger.issueMonth / 12 ? MonthNameAlone(MonthOf(*before)) : MonthName(MonthOf(*before))) +
            ", " + before->title;
    Box box(GroupBox, "FROM THE LEDGER");
    box.Row("In the ledger since", MonthName(MonthOf(*releases.front())));
    box.Row("Before this month", previous);
    box.Row("Mostly releases", MostlyReleases(releases, rules));
    box.Row("This month's chart", ChartEntry(charts[0], group, points[0], rules, "this month"));
    box.Row("Yearly chart " + std::to_string(ledger.issueMonth / 12),
            ChartEntry(charts[1], group, points[1], rules, "this year"));
    box.Row("All-time chart", ChartEntry(charts[2], group, points[2], rules, "yet"));
    box.Row("All-time total",
            Counted(accepted, "accepted release", "accepted releases") + ", " + Counted(points[2], "point", "points"));
    return box.Close();
}

std::vector<std::string> LedgerNumbersLines(const Ledger& ledger, const Rules& rules) {
    int accepted = 0;
    std::set<std::string> groups;
    std::map<std::string, int> kinds;
    std::map<int, int> years;
    std::map<int, int> months;
    for (const Release& release : ledger.releases) {
        accepted += release.rejected.empty() ? 1 : 0;
        groups.insert(release.group);
        ++kinds[release.kind];
        ++years[release.year];
        ++months[MonthOf(release)];
    }
    const int total = static_cast<int>(ledger.releases.size());
    Box box(NumbersBox, "");
    box.Row("Releases in the ledger", std::to_string(total));
    box.Row("  accepted", std::to_string(accepted));
    box.Row("  rejected", std::to_string(total - accepted));
    box.Row("Groups that have released", std::to_string(groups.size()));
    box.Row("", "");
    std::vector<const ReleaseKind*> byCount;
    for (const ReleaseKind& kind : rules.kinds) byCount.push_back(&kind);
    // Looking up a kind without releases adds it to the map with 0, so it still gets a row, at the
    // end. Kinds with equal counts stay in the rules' order.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [&](const ReleaseKind* a, const ReleaseKind* b) { return kinds[a->kind] > kinds[b->kind]; });
    for (const ReleaseKind* kind : byCount) box.Row(Capitalised(kind->many), std::to_string(kinds[kind->kind]));
    box.Row("", "");
    // The loop counts through the years instead of walking the map, so a year without releases
    // shows 0. An empty ledger gives no year rows.
    for (int year = years.empty() ? 0 : years.begin()->first; !years.empty() && year <= ledger.issueMonth / 12; ++year)
        box.Row("Releases in " + std::to_string(year), std::to_string(years[year]));
    // The first month to reach the most releases holds the record.
    const auto busiest = std::max_element(months.begin(), months.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    if (busiest != months.end())
        box.Row("Busiest month", MonthName(busiest->first) + ", " + std::to_string(busiest->second));
    return box.Close();
}

std::vector<std::string> MonthReleasesLines(const Ledger& ledger, const Rules& rules) {
    std::vector<const Release*> month;
    for (const Release& release : ledger.releases)
        if (MonthOf(release) == ledger.issueMonth) month.push_back(&release);
    std::stable_sort(month.begin(), month.end(),
                     [](const Release* a, const Release* b) { return DayOf(*a) < DayOf(*b); });
    if (month.empty()) return {"    No release reached the ledger this month."};
    const std::string abbreviation = MonthNameAlone(ledger.issueMonth).substr(0, 3);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < month.size(); ++i) {
        const Release& release = *month[i];
        std::string day = std::to_string(release.day) + " " + abbreviation;
        // The day is printed only on its first release. Comparing day numbers is enough, since all
        // these releases share one month.
        if (i > 0 && month[i - 1]->day == release.day) day = "";
        // The day is right-aligned in 9 columns, so "21 Dec" gets 3 spaces before it, and the
        // group starts at column 12 counted from 0.
        std::string line = std::string(9 - std::min<std::size_t>(9, day.size()), ' ') + day + "   ";
        const auto column = [&line](const std::string& text, std::size_t width) {
            // A text that fills its column or overruns it still gets one space after it, pushing
            // the later columns right.
            line += text + std::string(text.size() < width ? width - text.size() : 1, ' ');
        };
        column(release.group, GroupColumn);
        column(release.title, TitleColumn);
        std::string kind = rules.Kind(release.kind)->brief + (release.rejected.empty() ? "" : ", rejected");
        // A row of long names takes its kind to a line of its own, at the column's place or as far right as fits.
        if (line.size() + kind.size() > LineEnd) {
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
            // A group of 24 and a title of 30 characters bring the line to 12 + 25 + 31 = 68.
            // "demo, rejected" needs 14 more, which passes 80, so it goes on the next line at
            // column 66, ending exactly at 80.
            line = std::string(std::min(line.size(), LineEnd - std::min(LineEnd, kind.size())), ' ');
        }
        lines.push_back(line + kind);
    }
    return lines;
}

std::vector<std::string> MonthNumbersLines(const Ledger& ledger, const Rules& rules) {
    Box box(MonthBox, "");
    int points = 0;
    for (const ReleaseKind& kind : rules.kinds) {
        int count = 0;
        int rejected = 0;
        for (const Release& release : ledger.releases) {
            // A release is counted under the one kind whose id it has, so the points, summed
            // across the kinds, take each release once as long as the ids are distinct.
            if (MonthOf(release) != ledger.issueMonth || release.kind != kind.kind) continue;
            ++count;
            rejected += release.rejected.empty() ? 0 : 1;
            points += release.points;
        }
        std::string value = std::to_string(count);
        // Three releases with one rejected give "3, one of them rejected", two both rejected "2,
        // all of them rejected", and a single rejected one "1, rejected".
        if (rejected > 0)
            value += rejected == count ? (count == 1 ? ", rejected" : ", all of them rejected")
                                       : ", " + NumberInWords(rejected) + " of them rejected";
        box.Row(Capitalised(kind.many), value);
    }
    box.Row("Points scored in all", std::to_string(points));
    return box.Close();
}
