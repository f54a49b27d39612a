#include "pages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "cp437.h"
#include "pages/markup.h"

namespace {

constexpr int MaxLineCharacters = 80;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsRuleTag(const std::string& text, int& number) {
    if (text.size() < 4 || text.size() > 6 || text.rfind("<H", 0) != 0 || text.back() != '>') return false;
    number = 0;
    for (std::size_t i = 2; i + 1 < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        number = number * 10 + (text[i] - '0');
    }
    return true;
}

bool IsTag(const std::string& text) {
    int number = 0;
    if (text == "<END>" || (IsRuleTag(text, number) && number >= 1 && number <= 13 && text[2] != '0')) return true;
    return std::any_of(std::begin(ColourTagTable), std::end(ColourTagTable),
                       [&](const char* tag) { return text == tag; });
}

// A line the program shows as text although it looks like markup.
void WarnNearMiss(const std::string& file, int at, const std::string& line, Diagnostics& diagnostics) {
    if (IsTag(line)) return;
    const std::string trimmed = Trim(line);
    const std::string upper = Upper(trimmed);
    int number = 0;
    if (IsTag(upper)) {
        const std::string why = trimmed != line ? "spaces around it" : "letters in the wrong case";
        diagnostics.Warn(file, at,
                         "'" + line + "' has " + why + " and shows as text; tags are whole lines, in capitals");
    } else if (IsRuleTag(upper, number)) {
        diagnostics.Warn(file, at, "'" + trimmed + "' shows as text; rules are <H1> to <H13>");
    }
}

// Lines that a table marker stands for, or false when the marker is unknown.
bool ExpandMarker(const std::string& marker, const IssueData& issue, std::vector<std::string>& out,
                  std::string& problem) {
    const std::size_t space = marker.find(' ');
    const std::string name = marker.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : Trim(marker.substr(space + 1));
    const Ledger& ledger = issue.ledger;
    const Rules& rules = issue.rules;
    if (name == "@monthly-chart")
        out = ChartLines(Chart(ledger, rules, Period::Month));
    else if (name == "@yearly-chart")
        out = ChartLines(Chart(ledger, rules, Period::Year));
    else if (name == "@alltime-chart")
        out = ChartLines(Chart(ledger, rules, Period::AllTime));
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
    else if (name == "@group-stats") {
        if (!HasReleaseInIssueMonth(ledger, argument)) {
            problem = "group '" + argument + "' has no release in the issue's month";
            return false;
        }
        out = GroupStatsLines(ledger, rules, argument);
    } else if (name == "@tune") {
        if (argument.size() != 1 || argument[0] < '1' || argument[0] > '4') {
            problem = "'@tune' takes a tune number from 1 to 4";
            return false;
        }
        const Tune& tune = issue.tunes[static_cast<std::size_t>(argument[0] - '1')];
        out = {" Tune " + argument + ": \"" + tune.title + "\" by " + tune.composer};
    } else {
        problem = "unknown table marker '" + name + "'";
        return false;
    }
    return true;
}

// "@check PERIOD GROUP | FIELD VALUE | ...": the figures prose quotes, held against the generated chart so
// that a ledger change that makes the prose wrong stops the build. Empty when they agree.
std::string CheckFigures(const std::string& line, const IssueData& issue) {
    std::vector<std::string> fields = SplitFields(line.substr(std::string("@check").size()));
    const std::size_t space = fields[0].find(' ');
    const std::string period = fields[0].substr(0, space);
    const std::string group = space == std::string::npos ? "" : Trim(fields[0].substr(space + 1));
    const Period which = period == "month" ? Period::Month : period == "year" ? Period::Year : Period::AllTime;
    if ((period != "month" && period != "year" && period != "alltime") || group.empty() || fields.size() < 2)
        return "expected '@check month|year|alltime GROUP | FIELD VALUE ...'";
    const std::vector<ChartRow> chart = Chart(issue.ledger, issue.rules, which);
    const auto row = std::find_if(chart.begin(), chart.end(), [&](const ChartRow& r) { return r.group == group; });
    if (row == chart.end()) return "group '" + group + "' is not in the " + period + " chart";
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::size_t gap = fields[i].find(' ');
        const std::string field = fields[i].substr(0, gap);
        const std::string quoted = gap == std::string::npos ? "" : Trim(fields[i].substr(gap + 1));
        std::string actual;
        if (field == "position")
            actual = std::to_string(row->position);
        else if (field == "points")
            actual = std::to_string(row->points);
        else if (field == "releases")
            actual = std::to_string(row->releases);
        else if (field == "movement")
            actual = row->movement;
        else
            return "unknown figure '" + field + "'; figures are position, points, releases and movement";
        if (actual != quoted)
            return "the prose says " + group + "'s " + period + " " + field + " is " + quoted + ", the chart says " +
                   actual;
    }
    return "";
}

// Converts and checks the length of one line; false on an error.
bool ConvertLine(const std::string& file, int at, const std::string& line, std::string& bytes,
                 Diagnostics& diagnostics) {
    const Cp437Line converted = ToCp437(line);
    if (!converted.badCharacter.empty()) {
        diagnostics.Error(file, at, "character " + converted.badCharacter + " is not in code page 437");
        return false;
    }
    bytes = converted.bytes;
    if (converted.characters > MaxLineCharacters) {
        if (converted.characters == MaxLineCharacters + 1 && bytes.back() == ' ') {
            diagnostics.Warn(file, at, "an 81st character, a space: the view cuts it");
        } else {
            diagnostics.Error(file, at,
                              "line of " + std::to_string(converted.characters) + " characters; at most 80 fit");
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> ReadSource(const std::string& path, Diagnostics& diagnostics) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) diagnostics.Error(path, 0, "cannot be read");
    return lines;
}

IssueData ReadIssueData(const std::filesystem::path& dir, Diagnostics& diagnostics) {
    IssueData issue;
    const std::string rulesFile = (dir / "rules.txt").string();
    const std::string ledgerFile = (dir / "ledger.txt").string();
    const std::string tunesFile = (dir / "tunes.txt").string();
    issue.rules = ParseRules(rulesFile, ReadSource(rulesFile, diagnostics), diagnostics);
    issue.ledger = ParseLedger(ledgerFile, ReadSource(ledgerFile, diagnostics), issue.rules, diagnostics);
    issue.tunes = ParseTunes(tunesFile, ReadSource(tunesFile, diagnostics), diagnostics);
    return issue;
}

std::string PageFile(const std::filesystem::path& pages, int id) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", id);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pages, error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path().string();
    return "";
}

std::vector<SourceLine> ExpandPage(const std::string& file, const std::vector<std::string>& lines,
                                   const IssueData& issue, Diagnostics& diagnostics) {
    std::vector<SourceLine> page = {{"", 0}};
    int endLine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        if (line == "<END>") {
            if (endLine != 0) {
                diagnostics.Error(file, at, "a second <END>; the first is on line " + std::to_string(endLine));
                continue;
            }
            endLine = at;
            page.push_back({line, at});
            continue;
        }
        if (endLine != 0) {
            if (!Trim(line).empty()) diagnostics.Warn(file, at, "text after <END> is never shown");
            continue;
        }
        if (line.rfind("@check", 0) == 0) {
            const std::string problem = CheckFigures(line, issue);
            if (!problem.empty()) diagnostics.Error(file, at, problem);
            continue;
        }
        if (!line.empty() && line[0] == '@') {
            std::vector<std::string> table;
            std::string problem;
            if (!ExpandMarker(line, issue, table, problem)) {
                diagnostics.Error(file, at, problem);
                continue;
            }
            for (const std::string& generated : table) page.push_back({generated, at});
            continue;
        }
        WarnNearMiss(file, at, line, diagnostics);
        page.push_back({line, at});
    }
    if (endLine == 0) diagnostics.Error(file, static_cast<int>(lines.size()), "the page has no <END> line");
    if (page.size() > MaxPageLines + 1)
        diagnostics.Error(file, endLine,
                          "the page has " + std::to_string(page.size() - 1) + " lines; at most 5000 fit");
    return page;
}

std::vector<std::string> CompilePage(const std::string& file, const std::vector<std::string>& lines,
                                     const IssueData& issue, Diagnostics& diagnostics) {
    std::vector<std::string> page;
    for (const SourceLine& line : ExpandPage(file, lines, issue, diagnostics)) {
        std::string bytes;
        if (ConvertLine(file, line.at, line.text, bytes, diagnostics)) page.push_back(bytes);
    }
    return page;
}

std::vector<std::string> CompileTicker(const std::string& file, const std::vector<std::string>& lines,
                                       Diagnostics& diagnostics) {
    std::vector<std::string> parts;
    std::size_t length = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        if (Trim(line).empty() || line[0] == '#') continue;
        const Cp437Line converted = ToCp437(line);
        if (!converted.badCharacter.empty()) {
            diagnostics.Error(file, at, "character " + converted.badCharacter + " is not in code page 437");
            continue;
        }
        for (std::size_t k = 0; k + 2 < converted.bytes.size(); ++k) {
            if (converted.bytes[k] != '{' || converted.bytes[k + 2] != '}') continue;
            const std::string code = converted.bytes.substr(k, 3);
            if (std::none_of(std::begin(TickerCodeTable), std::end(TickerCodeTable),
                             [&](const char* known) { return code == known; }))
                diagnostics.Error(file, at,
                                  "'" + code + "' is not a colour code; they are {W} {R} {G} {B} {D} {Y} {P} {C}");
        }
        parts.push_back(parts.empty() ? converted.bytes : " " + converted.bytes);
        length += parts.back().size();
    }
    if (parts.empty()) diagnostics.Error(file, static_cast<int>(lines.size()), "the ticker has no text");
    if (length > MaxTickerCharacters)
        diagnostics.Error(file, static_cast<int>(lines.size()),
                          "the ticker has " + std::to_string(length) + " characters; at most " +
                              std::to_string(MaxTickerCharacters) + " fit");
    return parts;
}

std::vector<Tune> ParseTunes(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    std::vector<Tune> tunes(4);
    std::vector<bool> seen(4, false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (Trim(lines[i]).empty() || lines[i][0] == '#') continue;
        const std::vector<std::string> fields = SplitFields(lines[i]);
        if (fields.size() != 3 || fields[0].size() != 1 || fields[0][0] < '1' || fields[0][0] > '4') {
            diagnostics.Error(file, at, "expected 'N | Title | Composer' with N from 1 to 4");
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(fields[0][0] - '1');
        tunes[n] = {ToCp437(fields[1]).bytes, ToCp437(fields[2]).bytes};
        seen[n] = true;
    }
    for (std::size_t n = 0; n < 4; ++n)
        if (!seen[n])
            diagnostics.Error(file, static_cast<int>(lines.size()), "tune " + std::to_string(n + 1) + " is missing");
    return tunes;
}

std::vector<std::string> ParsePageNames(const std::string& file, const std::vector<std::string>& lines,
                                        Diagnostics& diagnostics) {
    std::vector<std::string> names(13);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (Trim(lines[i]).empty() || lines[i][0] == '#') continue;
        const std::vector<std::string> fields = SplitFields(lines[i]);
        const int page = fields.size() == 2 && !fields[1].empty() ? std::atoi(fields[0].c_str()) : 0;
        if (page < 1 || page > 12) {
            diagnostics.Error(file, at, "expected 'N | Page name' with N from 1 to 12");
            continue;
        }
        names[static_cast<std::size_t>(page)] = ToCp437(fields[1]).bytes;
    }
    for (int page = 1; page <= 12; ++page)
        if (names[static_cast<std::size_t>(page)].empty())
            diagnostics.Error(file, static_cast<int>(lines.size()), "page " + std::to_string(page) + " has no name");
    return names;
}
