/*
 * Turns a page's source lines into the finished page. BuildPage walks the source once, converting
 * each line to code page 437 and then treating it as the end line, a check, a table marker or
 * prose; lengths, hidden lines and boxes are looked at once the page is whole. BuildPageInOrder
 * puts the resulting diagnostics in line order, and both public functions go through it, differing
 * only in the form they hand back.
 */
#include "pages.h"

#include <algorithm>
#include <map>

#include "common/cp437.h"
#include "issue_markers.h"
#include "page_checks.h"
#include "page_markers.h"
#include "source_text.h"

namespace {

// The line is already in code page 437, so its bytes are its characters. The milder case is for
// source lines alone: a generated line of 81 is an error even when it ends in a space.
void CheckLength(const std::string& file, const PageLine& line, Diagnostics& diagnostics) {
    const int characters = static_cast<int>(line.bytes.size());
    if (characters <= MaxLineCharacters) return;
    const std::string fit = " characters; at most " + std::to_string(MaxLineCharacters) + " fit";
    if (!line.marker.empty())
        diagnostics.Error(
            file, line.at,
            "a line of the " + Cp437ToUtf8(line.marker) + " table has " + std::to_string(characters) + fit);
    else if (characters == MaxLineCharacters + 1 && line.bytes.back() == ' ')
        diagnostics.Warn(file, line.at, "an 81st character, a space: the view cuts it");
    else
        diagnostics.Error(file, line.at, "line of " + std::to_string(characters) + fit);
}

std::vector<PageLine> BuildPage(const std::string& file, const std::vector<std::string>& lines, const IssueData& issue,
                                Diagnostics& diagnostics) {
    const Charts charts = {Chart(issue.ledger, issue.rules, Period::Month),
                           Chart(issue.ledger, issue.rules, Period::Year),
                           Chart(issue.ledger, issue.rules, Period::AllTime)};
    const std::vector<std::string> groups = LedgerGroups(issue.ledger);
    // Each marker's table is made once however often the page asks for it.
    struct Table {
        bool ok = false;
        std::vector<std::string> lines;
        std::string problem, failedCheck;
    };
    // The key is the whole converted line, so the same marker with other arguments is a table of
    // its own.
    std::map<std::string, Table> tables;
    std::vector<PageLine> page = {{"", 0, ""}};
    int endLine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        std::string line;
        // A line turned down here adds nothing to the page, and those after it move up by one.
        if (!ConvertSourceLine(file, at, lines[i], line, diagnostics)) continue;
        // This stands before the test for text after the end, so that a second <END> is an error
        // and not just a warning.
        if (line == "<END>") {
            if (endLine != 0) {
                diagnostics.Error(file, at, "a second <END>; the first is on line " + std::to_string(endLine));
                continue;
            }
            endLine = at;
            page.push_back({line, at, ""});
            continue;
        }
        if (endLine != 0) {
            if (!IsBlank(line)) diagnostics.Warn(file, at, "text after <END> is never shown");
            continue;
        }
        std::string problem;
        std::string failedCheck;
        // Tested before the other '@' lines, or a check would be looked up as a table. It adds no
        // line to the page.
        if (line.rfind("@check", 0) == 0) {
            CheckFigures(line, charts, groups, problem, failedCheck);
        } else if (!line.empty() && line[0] == '@') {
            // A repeated marker takes the stored problem and failed check along with the lines, so
            // they are reported at each place it stands.
            auto [table, fresh] = tables.try_emplace(line);
            if (fresh)
                table->second.ok = ExpandMarker(line, issue, charts, table->second.lines, table->second.problem,
                                                table->second.failedCheck);
            problem = table->second.problem;
            failedCheck = table->second.failedCheck;
            // Every generated line carries its marker's source line and the marker's first word,
            // which CheckLength names in its message.
            if (table->second.ok)
                for (const std::string& generated : table->second.lines)
                    page.push_back({generated, at, line.substr(0, line.find(' '))});
        } else {
            // Must see the line before the issue markers are filled in, or a month they put there
            // would pass for one typed by hand.
            WarnMonthByHand(file, at, line, issue.ledger.issueMonth, diagnostics);
            ExpandIssueMarkers(file, at, line, FactsOf(issue), diagnostics);
            WarnNearMiss(file, at, line, diagnostics);
            page.push_back({line, at, ""});
        }
        if (!problem.empty()) diagnostics.Error(file, at, problem);
        if (!failedCheck.empty()) diagnostics.CheckFailed(file, at, failedCheck);
    }
    if (endLine == 0) diagnostics.Error(file, static_cast<int>(lines.size()), "the page has no <END> line");
    if (page.size() > MaxPageLines + 1)
        diagnostics.Error(file, endLine,
                          "the page has " + std::to_string(page.size() - 1) + " lines; at most " +
                              std::to_string(MaxPageLines) + " fit");
    for (const PageLine& line : page) CheckLength(file, line, diagnostics);
    WarnHiddenFirstLine(file, page, diagnostics);
    WarnCrookedBoxes(file, page, diagnostics);
    return page;
}

// The page, with its diagnostics in the order of its lines.
std::vector<PageLine> BuildPageInOrder(const std::string& file, const std::vector<std::string>& lines,
                                       const IssueData& issue, Diagnostics& diagnostics) {
    // A list of the page's own, so that the sort leaves alone the entries the caller already
    // holds.
    Diagnostics page;
    page.draft = diagnostics.draft;
    std::vector<PageLine> built = BuildPage(file, lines, issue, page);
    // Whole-page checks add their entries after the walk, out of line order. The sort is stable,
    // so entries of one line stay in the order they were made.
    std::stable_sort(page.entries.begin(), page.entries.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    diagnostics.entries.insert(diagnostics.entries.end(), page.entries.begin(), page.entries.end());
    return built;
}

}  // namespace

std::vector<SourceLine> ExpandPage(const std::string& file, const std::vector<std::string>& lines,
                                   const IssueData& issue, Diagnostics& diagnostics) {
    std::vector<SourceLine> page;
    for (const PageLine& line : BuildPageInOrder(file, lines, issue, diagnostics))
        page.push_back({Cp437ToUtf8(line.bytes), line.at});
    return page;
}

std::vector<std::string> CompilePage(const std::string& file, const std::vector<std::string>& lines,
                                     const IssueData& issue, Diagnostics& diagnostics) {
    std::vector<std::string> page;
    // The built page lives until the loop ends and nobody else holds it, so its bytes can be moved
    // out.
    for (PageLine& line : BuildPageInOrder(file, lines, issue, diagnostics)) page.push_back(std::move(line.bytes));
    return page;
}
