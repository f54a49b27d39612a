#include "pages.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "common/cp437.h"
#include "pages/markup.h"
#include "pages/scroll.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool IsRuleTag(const std::string& text, int& number) {
    if (text.size() < 4 || text.size() > 6 || text.rfind("<H", 0) != 0 || text.back() != '>') return false;
    number = 0;
    for (std::size_t i = 2; i + 1 < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        number = number * 10 + (text[i] - '0');
    }
    return true;
}

bool IsColourTag(const std::string& text) {
    return std::any_of(std::begin(ColourTagTable), std::end(ColourTagTable),
                       [&](const char* tag) { return text == tag; });
}

bool IsTag(const std::string& text) { return text == "<END>" || RuleOf(text.c_str()) != 0 || IsColourTag(text); }

// A line the program shows as text although it looks like markup.
void WarnNearMiss(const std::string& file, int at, const std::string& line, Diagnostics& diagnostics) {
    if (IsTag(line)) return;
    const std::string trimmed = Trim(line);
    const std::string upper = Upper(trimmed);
    int number = 0;
    if (IsTag(upper)) {
        const std::string why = trimmed != line ? "spaces around it" : "letters in the wrong case";
        diagnostics.Warn(
            file, at,
            "'" + Cp437ToUtf8(line) + "' has " + why + " and shows as text; tags are whole lines, in capitals");
    } else if (IsRuleTag(upper, number)) {
        diagnostics.Warn(file, at, "'" + Cp437ToUtf8(trimmed) + "' shows as text; rules are <H1> to <H13>");
    }
}

// The month marker in the three casings it is written in, and the casing each gives the month.
struct MonthMarker {
    const char* marker;
    std::string (*cased)(std::string);
};
std::string AsIs(std::string text) { return text; }
const MonthMarker MonthMarkerTable[3] = {{"{ISSUE MONTH}", Upper}, {"{Issue Month}", AsIs}, {"{issue month}", Lower}};

// Replaces the month markers in bytes by the issue's month; a marker spelt in another way, which would
// show as written, is an error.
void ExpandMonth(const std::string& file, int at, std::string& bytes, int month, Diagnostics& diagnostics) {
    if (bytes.find('{') == std::string::npos) return;
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] != '{') {
            out += bytes[i++];
            continue;
        }
        // A marker, or a misspelling of one, is short: look no further for its brace.
        const std::size_t close = bytes.substr(i, 24).find('}');
        const std::string candidate = close == std::string::npos ? "" : bytes.substr(i, close + 1);
        const auto marker = std::find_if(std::begin(MonthMarkerTable), std::end(MonthMarkerTable),
                                         [&](const MonthMarker& m) { return candidate == m.marker; });
        if (marker != std::end(MonthMarkerTable)) {
            out += marker->cased(MonthName(month));
            i += close + 1;
            continue;
        }
        // The words between the braces, in lower case, one space apart.
        std::string words;
        for (std::size_t k = 1; k + 1 < candidate.size(); ++k) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(candidate[k])));
            const bool gap = c == ' ' || c == '-' || c == '_';
            if (!gap)
                words += c;
            else if (!words.empty() && words.back() != ' ')
                words += ' ';
        }
        if (Trim(words) == "issue month") {
            diagnostics.Error(file, at,
                              "'" + Cp437ToUtf8(candidate) +
                                  "' is not a month marker; write {ISSUE MONTH}, {Issue Month} or {issue month}");
        }
        out += bytes[i++];
    }
    bytes = out;
}

// The month names, and the short forms of those that have one, by month.
const char* const MonthWordTable[][3] = {{"january", "jan", ""}, {"february", "feb", ""}, {"march", "mar", ""},
                                         {"april", "apr", ""},   {"may", "", ""},         {"june", "jun", ""},
                                         {"july", "jul", ""},    {"august", "aug", ""},   {"september", "sep", "sept"},
                                         {"october", "oct", ""}, {"november", "nov", ""}, {"december", "dec", ""}};

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A month's name typed by hand beside the issue's year ("December 2026", "DEC. 2026"): the month marker says
// it in one place, and text that names a month of the year by hand goes stale with the next issue.
void WarnMonthByHand(const std::string& file, int at, const std::string& bytes, int issueMonth,
                     Diagnostics& diagnostics) {
    const std::string lower = Lower(bytes);
    const std::string year = std::to_string(issueMonth / 12);
    for (std::size_t start = 0; start < lower.size(); ++start) {
        if (!IsLetter(lower[start]) || (start > 0 && IsLetter(lower[start - 1]))) continue;
        std::size_t end = start;
        while (end < lower.size() && IsLetter(lower[end])) ++end;
        const std::string word = lower.substr(start, end - start);
        int month = -1;
        for (int m = 0; m < 12; ++m)
            for (const char* form : MonthWordTable[m])
                if (*form != '\0' && word == form) month = m;
        if (month < 0) continue;
        std::size_t yearAt = end + (end < lower.size() && lower[end] == '.' ? 1 : 0);
        const std::size_t gap = yearAt;
        while (yearAt < lower.size() && (lower[yearAt] == ' ' || lower[yearAt] == ',')) ++yearAt;
        if (yearAt == gap || lower.compare(yearAt, year.size(), year) != 0 ||
            (yearAt + year.size() < lower.size() && IsDigit(lower[yearAt + year.size()])))
            continue;
        const std::string typed = Cp437ToUtf8(bytes.substr(start, yearAt + year.size() - start));
        const std::string name = bytes.substr(start, end - start);
        const char* marker = name == Upper(name)   ? "{ISSUE MONTH}"
                             : name == Lower(name) ? "{issue month}"
                                                   : "{Issue Month}";
        if (MonthIndex(issueMonth / 12, month + 1) == issueMonth)
            diagnostics.Warn(file, at, "'" + typed + "' is the issue's month typed by hand; write " + marker);
        else
            diagnostics.Warn(file, at,
                             "'" + typed +
                                 "' names a month beside the issue's year by hand; for the issue's month write " +
                                 marker + ", for another leave out the year");
        start = end;
    }
}

// Lines that a table marker stands for, or false when the marker is unknown. A group without a release in
// the issue's month still gets its table, empty, and a failed check.
bool ExpandMarker(const std::string& marker, const IssueData& issue, const std::vector<ChartRow> (&charts)[3],
                  std::vector<std::string>& out, std::string& problem, std::string& failedCheck) {
    const std::size_t space = marker.find(' ');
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
    else if (name == "@group-stats") {
        if (argument.empty()) {
            problem = "'@group-stats' takes a group's name";
            return false;
        }
        if (!HasReleaseInIssueMonth(ledger, argument))
            failedCheck = "group '" + Cp437ToUtf8(argument) + "' has no release in the issue's month, " +
                          MonthName(ledger.issueMonth);
        out = GroupStatsLines(ledger, rules, argument);
    } else if (name == "@tune") {
        if (argument.size() != 1 || argument[0] < '1' || argument[0] > '4') {
            problem = "'@tune' takes a tune number from 1 to 4";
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

// "@check PERIOD GROUP | FIELD VALUE | ...": the figures prose quotes, held against the generated chart so
// that a ledger change that makes the prose wrong stops the build. A malformed check is an error; one that
// disagrees with the chart sets failedCheck.
void CheckFigures(const std::string& line, const std::vector<ChartRow> (&charts)[3], std::string& problem,
                  std::string& failedCheck) {
    std::vector<std::string> fields = SplitFields(line.substr(std::string("@check").size()));
    const std::size_t space = fields[0].find(' ');
    const std::string period = fields[0].substr(0, space);
    const std::string group = space == std::string::npos ? "" : Trim(fields[0].substr(space + 1));
    if ((period != "month" && period != "year" && period != "alltime") || group.empty() || fields.size() < 2) {
        problem = "expected '@check month|year|alltime GROUP | FIELD VALUE ...'";
        return;
    }
    const std::vector<ChartRow>& chart = charts[period == "month" ? 0 : period == "year" ? 1 : 2];
    const auto row = std::find_if(chart.begin(), chart.end(), [&](const ChartRow& r) { return r.group == group; });
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::size_t gap = fields[i].find(' ');
        const std::string field = fields[i].substr(0, gap);
        const std::string quoted = gap == std::string::npos ? "" : Trim(fields[i].substr(gap + 1));
        if (field != "position" && field != "points" && field != "releases" && field != "movement") {
            problem =
                "unknown figure '" + Cp437ToUtf8(field) + "'; figures are position, points, releases and movement";
            return;
        }
        if (row == chart.end()) {
            failedCheck = "group '" + Cp437ToUtf8(group) + "' is not in the " + period + " chart";
            continue;
        }
        const std::string actual = field == "position"   ? std::to_string(row->position)
                                   : field == "points"   ? std::to_string(row->points)
                                   : field == "releases" ? std::to_string(row->releases)
                                                         : row->movement;
        if (actual != quoted && failedCheck.empty())
            failedCheck = "the prose says " + Cp437ToUtf8(group) + "'s " + period + " " + field + " is " +
                          Cp437ToUtf8(quoted) + ", the chart says " + actual;
    }
}

// A page line in code page 437, the source line it comes from and, for a generated one, its marker.
struct PageLine {
    std::string bytes;
    int at;
    std::string marker;
};

// Box-drawing characters of code page 437, between the shades and the blocks.
bool IsBoxCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0xB3 && u <= 0xDA;
}

// The corners that close a box on the right: ┐ ╗ ╖ ╕ at its top, ┘ ╝ ╜ ╛ at its bottom.
bool IsTopRightCorner(char c) { return std::string("\xBF\xBB\xB7\xB8").find(c) != std::string::npos; }
bool IsBottomRightCorner(char c) { return std::string("\xD9\xBC\xBD\xBE").find(c) != std::string::npos; }

// Consecutive lines that end in a box-drawing character are the right edge of a box, from a top corner to a
// bottom one: they end in one column.
void WarnCrookedBoxes(const std::string& file, const std::vector<PageLine>& page, Diagnostics& diagnostics) {
    for (std::size_t first = 1; first < page.size();) {
        std::size_t last = first;
        std::map<std::size_t, int> ends;
        for (; last < page.size(); ++last) {
            const std::size_t end = page[last].bytes.find_last_not_of(' ');
            if (end == std::string::npos || !IsBoxCharacter(page[last].bytes[end])) break;
            if (last > first && IsTopRightCorner(page[last].bytes[end])) break;
            ++ends[end];
            if (IsBottomRightCorner(page[last].bytes[end])) {
                ++last;
                break;
            }
        }
        if (last - first >= 2) {
            std::size_t edge = page[first].bytes.find_last_not_of(' ');
            int most = ends[edge];
            for (const auto& [column, count] : ends)
                if (count > most) {
                    edge = column;
                    most = count;
                }
            for (std::size_t i = first; i < last; ++i) {
                const std::size_t end = page[i].bytes.find_last_not_of(' ');
                if (end != edge)
                    diagnostics.Warn(file, page[i].at,
                                     "the box's right edge is in column " + std::to_string(edge + 1) +
                                         ", this line ends in column " + std::to_string(end + 1));
            }
        }
        first = std::max(last, first + 1);
    }
}

// A freshly opened page shows line 2 at the top of the text box: line 1 sits just above it.
void WarnHiddenFirstLine(const std::string& file, const std::vector<PageLine>& page, Diagnostics& diagnostics) {
    if (page.size() < 3 || IsBlank(page[1].bytes) || IsColourTag(page[1].bytes)) return;
    const int count = static_cast<int>(page.size()) - 1;
    if (count > PageWindow)
        diagnostics.Warn(file, page[1].at,
                         "line 1 is hidden when the page opens and shows only when the reader scrolls up; leave it "
                         "empty");
    else
        diagnostics.Warn(
            file, page[1].at,
            "line 1 is never shown: a page of " + std::to_string(count) + " lines does not scroll; leave it empty");
}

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
    const std::vector<ChartRow> charts[3] = {Chart(issue.ledger, issue.rules, Period::Month),
                                             Chart(issue.ledger, issue.rules, Period::Year),
                                             Chart(issue.ledger, issue.rules, Period::AllTime)};
    // Each marker's table is made once however often the page asks for it.
    struct Table {
        bool ok = false;
        std::vector<std::string> lines;
        std::string problem, failedCheck;
    };
    std::map<std::string, Table> tables;
    std::vector<PageLine> page = {{"", 0, ""}};
    int endLine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        std::string line;
        if (!ConvertSourceLine(file, at, lines[i], line, diagnostics)) continue;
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
        if (line.rfind("@check", 0) == 0) {
            CheckFigures(line, charts, problem, failedCheck);
        } else if (!line.empty() && line[0] == '@') {
            auto [table, fresh] = tables.try_emplace(line);
            if (fresh)
                table->second.ok = ExpandMarker(line, issue, charts, table->second.lines, table->second.problem,
                                                table->second.failedCheck);
            problem = table->second.problem;
            failedCheck = table->second.failedCheck;
            if (table->second.ok)
                for (const std::string& generated : table->second.lines)
                    page.push_back({generated, at, line.substr(0, line.find(' '))});
        } else {
            WarnMonthByHand(file, at, line, issue.ledger.issueMonth, diagnostics);
            ExpandMonth(file, at, line, issue.ledger.issueMonth, diagnostics);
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
    Diagnostics page;
    page.draft = diagnostics.draft;
    std::vector<PageLine> built = BuildPage(file, lines, issue, page);
    std::stable_sort(page.entries.begin(), page.entries.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    diagnostics.entries.insert(diagnostics.entries.end(), page.entries.begin(), page.entries.end());
    return built;
}

bool IsTickerCode(const std::string& text) {
    return std::any_of(std::begin(TickerCodeTable), std::end(TickerCodeTable),
                       [&](const char* code) { return text == code; });
}

// A one-digit or two-digit number field from 1 to last; 0 when it is not one.
int SlotNumber(const std::string& field, int last) {
    if (field.empty() || field.size() > 2 || !std::all_of(field.begin(), field.end(), IsDigit)) return 0;
    const int number = std::stoi(field);
    return number <= last ? number : 0;
}

bool CheckName(const std::string& file, int at, const std::string& what, const std::string& name,
               Diagnostics& diagnostics) {
    if (static_cast<int>(name.size()) <= MaxNameCharacters) return true;
    diagnostics.Error(file, at,
                      what + " has at most " + std::to_string(MaxNameCharacters) +
                          " characters, what the status window shows; this one has " + std::to_string(name.size()));
    return false;
}

}  // namespace

std::vector<std::string> ReadSource(const std::string& path, Diagnostics& diagnostics) {
    std::vector<std::string> lines;
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        diagnostics.Error(path, 0, "is a folder, not a file");
    else if (!ReadLines(path, lines))
        diagnostics.Error(path, 0, "cannot be read");
    return lines;
}

IssueData ParseIssueData(const std::filesystem::path& dir, const IssueSources& sources, int today,
                         Diagnostics& diagnostics) {
    IssueData issue;
    const std::string rulesFile = (dir / "rules.txt").string();
    const std::string ledgerFile = (dir / "ledger.txt").string();
    const std::string tunesFile = (dir / "tunes.txt").string();
    const std::string issueFile = (dir / "issue.txt").string();
    issue.rules = ParseRules(rulesFile, sources.rules, diagnostics);
    issue.ledger = ParseLedger(ledgerFile, sources.ledger, issue.rules, diagnostics);
    CheckLedgerHistory(ledgerFile, issue.ledger, diagnostics);
    ApplyIssue(issueFile, ParseIssueFile(issueFile, sources.issue, diagnostics), ledgerFile, today, issue.ledger,
               diagnostics);
    issue.tunes = ParseTunes(tunesFile, sources.tunes, diagnostics);
    return issue;
}

IssueData ReadIssueData(const std::filesystem::path& dir, Diagnostics& diagnostics, int today) {
    IssueSources sources;
    sources.rules = ReadSource((dir / "rules.txt").string(), diagnostics);
    sources.ledger = ReadSource((dir / "ledger.txt").string(), diagnostics);
    sources.tunes = ReadSource((dir / "tunes.txt").string(), diagnostics);
    sources.issue = ReadSource((dir / "issue.txt").string(), diagnostics);
    return ParseIssueData(dir, sources, today, diagnostics);
}

std::vector<std::string> FindPageFiles(const std::filesystem::path& pages, Diagnostics& diagnostics) {
    std::vector<std::string> files(13);
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pages, error))
        if (entry.is_regular_file(error)) entries.push_back(entry.path());
    if (error) diagnostics.Error(pages.string(), 0, "cannot be read");
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& path : entries) {
        const std::string name = path.filename().string();
        const std::string suffix = ".txt";
        if (name[0] == '.' || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const bool pageLike = name.size() > 3 + suffix.size() && IsDigit(name[0]) && IsDigit(name[1]) && name[2] == '-';
        if (!pageLike) {
            diagnostics.Warn(path.string(), 0, "is not named like a page, NN-subject.txt, and is ignored");
            continue;
        }
        const int id = SlotNumber(name.substr(0, 2), 12);
        if (id == 0) {
            diagnostics.Error(path.string(), 0, "there is no page " + name.substr(0, 2) + "; pages are 01 to 12");
            continue;
        }
        std::string& slot = files[static_cast<std::size_t>(id)];
        if (!slot.empty())
            diagnostics.Error(path.string(), 0,
                              "a second source of page " + name.substr(0, 2) + " beside " + slot + "; keep one");
        else
            slot = path.string();
    }
    for (int id = 1; id <= 12; ++id)
        if (files[static_cast<std::size_t>(id)].empty() && !error)
            diagnostics.Error(pages.string(), 0,
                              "no source for page " + std::to_string(id) + " (" + (id < 10 ? "0" : "") +
                                  std::to_string(id) + "-subject.txt)");
    return files;
}

std::string PageFile(const std::filesystem::path& pages, int id) {
    Diagnostics diagnostics;
    const std::vector<std::string> files = FindPageFiles(pages, diagnostics);
    const std::string prefix = std::string(id < 10 ? "0" : "") + std::to_string(id) + "-";
    for (const Diagnostic& d : diagnostics.entries)
        if (d.error && std::filesystem::path(d.file).filename().string().rfind(prefix, 0) == 0) return "";
    return files[static_cast<std::size_t>(id)];
}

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
    for (PageLine& line : BuildPageInOrder(file, lines, issue, diagnostics)) page.push_back(std::move(line.bytes));
    return page;
}

std::vector<std::string> CompileTicker(const std::string& file, const std::vector<std::string>& lines,
                                       const IssueData& issue, Diagnostics& diagnostics) {
    std::vector<std::string> parts;
    // The text as the program holds it, and the source line of each of its characters.
    std::string joined;
    std::vector<int> lineOf;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        std::string line;
        if (!ConvertSourceLine(file, at, lines[i], line, diagnostics) || IsBlank(line) || line[0] == '#') continue;
        WarnMonthByHand(file, at, line, issue.ledger.issueMonth, diagnostics);
        ExpandMonth(file, at, line, issue.ledger.issueMonth, diagnostics);
        parts.push_back(parts.empty() ? line : " " + line);
        joined += parts.back();
        lineOf.resize(joined.size(), at);
    }
    // The program hides every brace triple, "{" any character "}", and only a code changes the colour.
    const std::size_t n = joined.size();
    std::vector<bool> hidden(n, false);
    for (std::size_t k = 0; k + 2 < n; ++k)
        if (joined[k] == '{' && joined[k + 2] == '}') hidden[k] = hidden[k + 1] = hidden[k + 2] = true;
    // The nearest shown character before and after each position; n where there is none.
    std::vector<std::size_t> shownBefore(n, n), shownAfter(n, n);
    for (std::size_t k = 1; k < n; ++k) shownBefore[k] = hidden[k - 1] ? shownBefore[k - 1] : k - 1;
    for (std::size_t k = n; k-- > 1;) shownAfter[k - 1] = hidden[k] ? shownAfter[k] : k;
    for (std::size_t k = 0; k + 2 < n; ++k) {
        if (joined[k] != '{' || joined[k + 2] != '}') continue;
        const std::string code = Cp437ToUtf8(joined.substr(k, 3));
        if (lineOf[k] != lineOf[k + 2]) {
            diagnostics.Error(file, lineOf[k],
                              "the '{' that ends this line and the '}' that starts line " +
                                  std::to_string(lineOf[k + 2]) + " join into '" + code +
                                  "', which the ticker hides; it is not a colour code");
            continue;
        }
        if (!IsTickerCode(joined.substr(k, 3))) {
            diagnostics.Error(file, lineOf[k],
                              "'" + code + "' is not a colour code; they are {W} {R} {G} {B} {D} {Y} {P} {C}");
            continue;
        }
        // The lead-in before the text and the wrap after it are blanks.
        const std::size_t before = shownBefore[k];
        const std::size_t after = shownAfter[k + 2];
        const bool blankBefore = before == n || joined[before] == ' ';
        const bool blankAfter = after == n || joined[after] == ' ';
        if (!blankBefore && !blankAfter)
            diagnostics.Warn(file, lineOf[k],
                             "'" + code + "' stands between '" + Cp437ToUtf8(joined.substr(before, 1)) + "' and '" +
                                 Cp437ToUtf8(joined.substr(after, 1)) +
                                 "' and shows as three blank cells; put it where a blank is");
    }
    if (parts.empty()) diagnostics.Error(file, 0, "the ticker has no text");
    if (n > MaxTickerCharacters)
        diagnostics.Error(file, lineOf.back(),
                          "the ticker has " + std::to_string(n) + " characters; at most " +
                              std::to_string(MaxTickerCharacters) + " fit");
    return parts;
}

std::vector<int> LinesNamingMonth(const std::vector<std::string>& lines, int month) {
    const std::string name = MonthWordTable[month % 12][0];
    std::vector<int> naming;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Lower(lines[i]);
        if (line.empty() || line[0] == '@' || line[0] == '#') continue;
        for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            const bool word = (at == 0 || !IsLetter(line[at - 1])) && (end == line.size() || !IsLetter(line[end]));
            if (word) {
                naming.push_back(static_cast<int>(i) + 1);
                break;
            }
        }
    }
    return naming;
}

std::vector<Tune> ParseTunes(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    std::vector<Tune> tunes(4);
    std::vector<int> seen(4, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (IsBlank(lines[i]) || lines[i][0] == '#') continue;
        const std::vector<std::string> fields = SplitFields(lines[i]);
        const int tune = fields.size() == 3 && !fields[1].empty() && !fields[2].empty() && fields[0].size() == 1
                             ? SlotNumber(fields[0], 4)
                             : 0;
        if (tune == 0) {
            diagnostics.Error(file, at, "expected 'N | Title | Composer' with N from 1 to 4");
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(tune - 1);
        if (seen[n] != 0) {
            diagnostics.Error(file, at,
                              "tune " + fields[0] + " is given twice; the first is on line " + std::to_string(seen[n]));
            continue;
        }
        seen[n] = at;
        Tune converted;
        if (ConvertSourceLine(file, at, fields[1], converted.title, diagnostics) &&
            ConvertSourceLine(file, at, fields[2], converted.composer, diagnostics) &&
            CheckName(file, at, "a title", converted.title, diagnostics) &&
            CheckName(file, at, "a composer's name", converted.composer, diagnostics))
            tunes[n] = converted;
    }
    for (std::size_t n = 0; n < 4; ++n)
        if (seen[n] == 0) diagnostics.Error(file, 0, "tune " + std::to_string(n + 1) + " is missing");
    return tunes;
}

std::vector<std::string> ParsePageNames(const std::string& file, const std::vector<std::string>& lines,
                                        Diagnostics& diagnostics) {
    std::vector<std::string> names(13);
    std::vector<int> seen(13, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (IsBlank(lines[i]) || lines[i][0] == '#') continue;
        const std::vector<std::string> fields = SplitFields(lines[i]);
        const int page = fields.size() == 2 && !fields[1].empty() ? SlotNumber(fields[0], 12) : 0;
        if (page == 0) {
            diagnostics.Error(file, at, "expected 'N | Page name' with N from 1 to 12");
            continue;
        }
        const std::size_t slot = static_cast<std::size_t>(page);
        if (seen[slot] != 0) {
            diagnostics.Error(
                file, at,
                "page " + std::to_string(page) + " is named twice; the first is on line " + std::to_string(seen[slot]));
            continue;
        }
        seen[slot] = at;
        std::string name;
        if (ConvertSourceLine(file, at, fields[1], name, diagnostics) &&
            CheckName(file, at, "a page name", name, diagnostics))
            names[slot] = name;
    }
    for (int page = 1; page <= 12; ++page)
        if (seen[static_cast<std::size_t>(page)] == 0)
            diagnostics.Error(file, 0, "page " + std::to_string(page) + " has no name");
    return names;
}
