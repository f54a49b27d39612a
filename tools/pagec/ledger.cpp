/*
 * Turns the text of the rules and of the release ledger into records, then into the charts and
 * tables of an issue as lines of text. ParseRules comes first, because ParseLedger looks up each
 * release's kind, points and rejection ID in its result. The latest month in the ledger becomes
 * issueMonth, on which the charts and tables of winners and group statistics depend. The two Check
 * functions only warn, and go through the releases by day, not in file order. Text is held as
 * CP437, one byte a character, and turned into UTF-8 for messages.
 */
#include "ledger.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <set>

#include "common/cp437.h"
#include "near_names.h"

namespace {

const char* const MonthNameTable[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

// Takes plain digits only, no sign or space. The limit of six digits keeps value at 999999 or
// less, so the multiplication cannot overflow. After a failure value may hold the digits read so
// far, as 12 for "12a", so callers must look at the result first.
bool ParseNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// 2024 and 2000 are leap years, 1900 is not: a century counts only when 400 divides it.
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since it indexes the table unchecked; ParseDate tests the month before it
// calls this.
int DaysIn(int year, int month) {
    constexpr int DaysTable[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : DaysTable[month - 1];
}

// A calendar day YYYY-MM-DD from FirstYear on; empty, or what is wrong with it.
std::string ParseDate(const std::string& text, Release& release) {
    std::string expected = "'" + Cp437ToUtf8(text) + "' is not a date YYYY-MM-DD";
    // The fixed length and the two dashes come first, so that the substr calls below stay within
    // the text and each part has its full count of digits: "2026-1-05" fails here.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return expected;
    // The parts are written straight into release, so after an error it can be half filled;
    // ParseLedger drops such a release.
    if (!ParseNumber(text.substr(0, 4), release.year) || !ParseNumber(text.substr(5, 2), release.month) ||
        !ParseNumber(text.substr(8, 2), release.day) || release.month < 1 || release.month > 12)
        return expected;
    // Relies on the month tested just above. "2025-02-29" gets here and is told that February 2025
    // has 28 days.
    if (release.day < 1 || release.day > DaysIn(release.year, release.month))
        return "'" + text + "' is not a day of the calendar: " + MonthName(MonthIndex(release.year, release.month)) +
               " has " + std::to_string(DaysIn(release.year, release.month)) + " days";
    if (release.year < FirstYear)
        return "'" + text + "' is before " + std::to_string(FirstYear) + ", the ledger's first year";
    return "";
}

// Bytes are characters only while the text is CP437. The limits on labels, groups and titles, and
// the column widths of the tables, rest on this, so measure before Cp437ToUtf8, not after.
int Characters(const std::string& bytes) { return static_cast<int>(bytes.size()); }

// Splits "keyword rest" at the first space.
std::pair<std::string, std::string> Word(const std::string& text) {
    // Without a space the whole text is the keyword and the rest is empty, which ParseRules
    // reports as a missing part. The rest is trimmed, so several spaces between words do no harm.
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) return {text, ""};
    return {text.substr(0, space), Trim(text.substr(space + 1))};
}

// Splits at a separator and trims each part.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    // Gives at least one part, even for empty text, and keeps empty parts: "a demo,,demo" has
    // three, the middle one empty. ParseRules needs those empty parts to refuse such a line.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The first month of a period that ends in endMonth, both being month indexes. For the year to
// December 2026, 24323 - 24323 % 12 = 24312, January 2026. Any other period starts at 0, before
// every month the ledger can hold.
int PeriodStart(Period period, int endMonth) {
    if (period == Period::Month) return endMonth;
    if (period == Period::Year) return endMonth - endMonth % 12;
    return 0;
}

// Declared apart from its body to carry the attribute, with which the compiler checks the
// arguments against the format at each call.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list arguments;
    // The first pass only measures. It uses up the argument list, so the list is ended and started
    // again before the second pass writes the text.
    va_start(arguments, format);
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): started on the line above; the analyzer loses it.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // One character more than the length, because vsnprintf also writes a closing zero, which
    // pop_back then takes off. A negative length, its sign of failure, counts as 0 and gives an
    // empty string.
    std::string text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
    va_start(arguments, format);
    std::vsnprintf(&text[0], text.size(), format, arguments);
    va_end(arguments);
    text.pop_back();
    return text;
}

std::string Dotted(const std::string& name, std::size_t width) {
    // The space keeps the dots off the name: "ABC" to a width of 8 is "ABC ....". A name that
    // fills the width is not cut, and comes out one character longer than itself.
    std::string text = name + " ";
    while (text.size() < width) text += '.';
    return text;
}

// place counts from 0, so 1 is the runner-up. A chart too short for the place gives "-", which
// keeps the row in its table.
std::string Winner(const std::vector<ChartRow>& chart, std::size_t place) {
    if (chart.size() <= place) return "-";
    return chart[place].group + " (" + std::to_string(chart[place].points) + ")";
}

// Changes A to Z only, whatever the locale. Accented CP437 letters keep their case, so two names
// that differ in the case of such a letter stay different keys.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// 1..39 for a Roman numeral I to XXXIX, else 0.
int Roman(const std::string& word) {
    constexpr const char* OnesTable[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    // Builds each numeral and compares, 24 being "XX" and "IV", so only the usual spelling in
    // capitals is found: "IIII" and "iv" give 0.
    for (int number = 1; number < 40; ++number)
        if (word == std::string(static_cast<std::size_t>(number / 10), 'X') + OnesTable[number % 10]) return number;
    return 0;
}

// A title's last word as a version, "1.9", "v2.0.1", "3" or a Roman numeral, and the words before it;
// false when the title has no version.
bool SplitVersion(const std::string& title, std::string& name, std::vector<int>& version) {
    const std::size_t space = title.find_last_of(' ');
    if (space == std::string::npos) return false;
    std::string word = title.substr(space + 1);
    name = Trim(title.substr(0, space));
    version.clear();
    // Roman numerals go before the 'v' is taken off, or "VII" would lose its V and no longer be 7.
    if (const int roman = Roman(word)) {
        version.push_back(roman);
        return true;
    }
    // "v2.0.1" becomes "2.0.1", read below as {2, 0, 1}. A lone "v" is left as it is and fails as
    // a number.
    if (word.size() > 1 && (word[0] == 'v' || word[0] == 'V')) word.erase(0, 1);
    for (std::size_t start = 0;;) {
        const std::size_t dot = word.find('.', start);
        const std::string part = word.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int number = 0;
        // An empty part is no number, so "1." and "1..2" are no versions. name and version are
        // already changed by then, and mean nothing when the result is false.
        if (!ParseNumber(part, number)) return false;
        version.push_back(number);
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// A group's or title's field with its no-break spaces read as plain ones, which look the same: otherwise the
// name would be another group's or title's than the one it shows.
std::string PlainSpaced(const std::string& file, int at, const char* what, const std::string& field,
                        Diagnostics& diagnostics) {
    constexpr char NoBreakSpace = '\xFF';
    if (field.find(NoBreakSpace) == std::string::npos) return field;
    std::string plain = field;
    std::replace(plain.begin(), plain.end(), NoBreakSpace, ' ');
    // A no-break space at either end is a plain one only now, so it has to be trimmed here. A
    // field of nothing else becomes empty, which ParseLedger's length checks then report.
    plain = Trim(plain);
    diagnostics.Warn(
        file, at,
        std::string("the ") + what + " '" + Cp437ToUtf8(plain) + "' holds a no-break space, read as a plain one");
    return plain;
}

std::string UnknownKind(const std::string& kind, const Rules& rules) {
    std::vector<std::string> names;
    int first = 0;
    int last = 0;
    std::string list;
    for (std::size_t i = 0; i < rules.kinds.size(); ++i) {
        const ReleaseKind& k = rules.kinds[i];
        names.push_back(k.kind);
        // The first kind sets the lowest line outright, since the starting 0 would win every
        // comparison with min.
        first = i == 0 ? k.at : std::min(first, k.at);
        last = std::max(last, k.at);
        // Commas between the kinds and "and" before the last: "demo, intro and music".
        list += (i == 0 ? "" : i + 1 == rules.kinds.size() ? " and " : ", ") + Cp437ToUtf8(k.kind);
    }
    const std::string nearest = Nearest(kind, names);
    return "unknown kind of release '" + Cp437ToUtf8(kind) + "'" +
           (nearest.empty() ? "" : " (did you mean '" + Cp437ToUtf8(nearest) + "'?)") + "; the kinds are " + list +
           ", the 'points' lines of " + rules.file + ":" + std::to_string(first) +
           (last != first ? "-" + std::to_string(last) : "");
}

}  // namespace

// A month index holds the year times 12 plus the month counted from 0: 24323 is 2026 * 12 + 11,
// December 2026.
std::string MonthName(int month) { return MonthNameAlone(month) + " " + std::to_string(month / 12); }

std::string MonthNameAlone(int month) { return MonthNameTable[month % 12]; }

// Compares the exact bytes, case included. The pointer is into kinds and holds only until kinds
// changes; it is null for an unknown kind.
const ReleaseKind* Rules::Kind(const std::string& kind) const {
    for (const ReleaseKind& k : kinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// month is written only on success, so a caller's value survives text that is not YYYY-MM or a
// year before FirstYear.
bool ParseMonth(const std::string& text, int& month) {
    int year = 0;
    int number = 0;
    if (text.size() != 7 || text[4] != '-' || !ParseNumber(text.substr(0, 4), year) ||
        !ParseNumber(text.substr(5, 2), number) || number < 1 || number > 12 || year < FirstYear)
        return false;
    month = MonthIndex(year, number);
    return true;
}

// day is the date written as one number, not a count of days: 20261205 gives 2026, then 202612 %
// 100 = 12, then 05.
std::string DayName(int day) { return Format("%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100); }

// Reports each problem and carries on with the next line, so one run shows them all. The rules
// that come back can be incomplete after an error; the diagnostics tell whether they are.
Rules ParseRules(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    Rules rules;
    rules.file = file;
    bool minimumSet = false;
    const std::string ruleText = " has at most " + std::to_string(MaxRuleTextCharacters) + " characters";
    for (const auto& [at, line] : SettingLines(file, lines, diagnostics)) {
        const auto [keyword, rest] = Word(line);
        // What first and text hold depends on the keyword: a kind and its points and label, a
        // rejection ID and its reason, or a minimum and its condition.
        const auto [first, text] = Word(rest);
        int number = 0;
        if (keyword == "points") {
            // "points KIND POINTS Label | a word, words, word", the words optional, the last of them too.
            const std::size_t bar = text.find('|');
            const auto [points, label] = Word(Trim(text.substr(0, bar)));
            // No bar gives no words, which is allowed, while a bar with nothing after it gives one
            // empty word, which is not. The test below needs that difference.
            const std::vector<std::string> words =
                bar == std::string::npos ? std::vector<std::string>{} : SplitAt(text.substr(bar + 1), ',');
            const bool wordsGiven = (words.size() == 2 || words.size() == 3) &&
                                    std::none_of(words.begin(), words.end(), [](const auto& w) { return w.empty(); });
            if (first.empty() || !ParseNumber(points, number) || label.empty() ||
                (bar != std::string::npos && !wordsGiven)) {
                diagnostics.Error(file, at,
                                  "expected 'points KIND POINTS Label', optionally '| a word, words' or "
                                  "'| a word, words, word'");
            } else if (rules.Kind(first) != nullptr) {
                diagnostics.Error(file, at, "kind '" + Cp437ToUtf8(first) + "' is given twice");
            } else {
                // Out of bounds, the kind is still known, so that the ledger's releases of it are no errors too.
                if (number > MaxKindPoints)
                    diagnostics.Error(file, at, "a kind is worth 0 to " + std::to_string(MaxKindPoints) + " points");
                if (Characters(label) > MaxKindLabelCharacters)
                    diagnostics.Error(file, at,
                                      "a kind's label has at most " + std::to_string(MaxKindLabelCharacters) +
                                          " characters; this one has " + std::to_string(Characters(label)));
                // The points are capped here, so later sums use at most MaxKindPoints even after
                // the error above.
                ReleaseKind kind{first, std::min(number, MaxKindPoints), label, "", "", "", at};
                if (wordsGiven) {
                    kind.one = words[0];
                    kind.many = words[1];
                    // Without a third word the short form is the first one less its article, "a
                    // demo" giving "demo". A word with no space is kept whole, because npos + 1
                    // wraps to 0.
                    kind.brief = words.size() == 3 ? words[2] : kind.one.substr(kind.one.find(' ') + 1);
                } else {
                    // "Intro (up to 64 kilobytes)": "an intro", "intros".
                    std::string base = Trim(label.substr(0, label.find(" (")));
                    // A capital second letter marks an abbreviation, which keeps its case: "PC
                    // game" stays as it is, while "Intro" becomes "intro".
                    if (base.size() > 1 && !std::isupper(static_cast<unsigned char>(base[1])))
                        base[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(base[0])));
                    // The article goes by the first letter and the plural only adds an s; a kind
                    // that needs other forms has to give its words after the bar. Capitals are in
                    // the list for the abbreviations kept above.
                    kind.one = (std::string("aeiouAEIOU").find(base[0]) != std::string::npos ? "an " : "a ") + base;
                    kind.many = base + "s";
                    kind.brief = base;
                }
                // Looks only at words given after a bar. The ones made from the label are not
                // measured, and with "an " in front can be three characters longer than the label.
                if (std::any_of(words.begin(), words.end(),
                                [](const std::string& w) { return Characters(w) > MaxKindLabelCharacters; }))
                    diagnostics.Error(file, at,
                                      "a kind's words have at most " + std::to_string(MaxKindLabelCharacters) +
                                          " characters each, as its label");
                rules.kinds.push_back(kind);
            }
        } else if (keyword == "reject") {
            // ParseLedger matches the ID exactly against these; RejectRulesLines prints only the
            // text.
            if (first.empty() || text.empty())
                diagnostics.Error(file, at, "expected 'reject ID Reason text'");
            else if (Characters(text) > MaxRuleTextCharacters)
                diagnostics.Error(file, at,
                                  "a reason" + ruleText + "; this one has " + std::to_string(Characters(text)));
            else
                rules.rejectReasons.emplace_back(first, text);
        } else if (keyword == "listing") {
            if (!ParseNumber(first, number) || text.empty()) {
                diagnostics.Error(file, at, "expected 'listing MIN_POINTS Condition text'");
                continue;
            }
            if (Characters(text) > MaxRuleTextCharacters) {
                diagnostics.Error(file, at,
                                  "a condition" + ruleText + "; this one has " + std::to_string(Characters(text)));
                continue;
            }
            // A line with 0 adds a condition to the printed list and sets no minimum, so there can
            // be several of these but only one with a number above 0.
            if (number > 0) {
                if (minimumSet) diagnostics.Error(file, at, "a second listing minimum");
                rules.listingMinimumPoints = number;
                minimumSet = true;
            }
            rules.listingTexts.push_back(text);
        } else {
            diagnostics.Error(file, at,
                              "unknown rule '" + Cp437ToUtf8(keyword) + "'; rules are points, reject and listing");
        }
    }
    // No single line is at fault here, so the error carries 0 as its line.
    if (rules.kinds.empty()) diagnostics.Error(file, 0, "no 'points' rules");
    return rules;
}

// A bad line gets its error and is left out, so that the later checks and charts see only complete
// releases. The rules must be parsed already, and the same rules have to go to the functions that
// use this ledger.
Ledger ParseLedger(const std::string& file, const std::vector<std::string>& lines, const Rules& rules,
                   Diagnostics& diagnostics) {
    Ledger ledger;
    for (const auto& [at, line] : SettingLines(file, lines, diagnostics)) {
        const std::vector<std::string> fields = SplitFields(line);
        Release release{};
        release.at = at;
        if (fields.size() < 4 || fields.size() > 6) {
            diagnostics.Error(file, at,
                              "expected 'DATE | GROUP | KIND | TITLE', then optionally '| rejected: ID' and "
                              "'| new group' or '| new title'");
            continue;
        }
        const std::string date = ParseDate(fields[0], release);
        if (!date.empty()) {
            diagnostics.Error(file, at, date);
            continue;
        }
        // No-break spaces go before the length checks and before the name is stored, because the
        // names are compared byte by byte from here on.
        release.group = PlainSpaced(file, at, "group", fields[1], diagnostics);
        release.kind = fields[2];
        release.title = PlainSpaced(file, at, "title", fields[3], diagnostics);
        if (release.group.empty() || Characters(release.group) > MaxGroupCharacters) {
            diagnostics.Error(file, at, "a group name has 1 to " + std::to_string(MaxGroupCharacters) + " characters");
            continue;
        }
        if (release.title.empty() || Characters(release.title) > MaxTitleCharacters) {
            diagnostics.Error(file, at, "a title has 1 to " + std::to_string(MaxTitleCharacters) + " characters");
            continue;
        }
        const ReleaseKind* kind = rules.Kind(release.kind);
        if (kind == nullptr) {
            diagnostics.Error(file, at, UnknownKind(release.kind, rules));
            continue;
        }
        // The points are copied from the kind, so the charts need no lookup. A rejection below
        // sets them to 0.
        release.points = kind->points;
        bool known = true;
        // The optional fields may come in either order. The loop ends at the first one it does not
        // know, so a line gets one such error.
        for (std::size_t i = 4; i < fields.size() && known; ++i) {
            const std::string prefix = "rejected:";
            if (fields[i] == "new group" || fields[i] == "new title") {
                (fields[i] == "new group" ? release.newGroup : release.newTitle) = true;
                continue;
            }
            // min keeps the start within the field, as substr throws when it lies past the end.
            // For a field shorter than the prefix id is empty, and the prefix test below refuses
            // it.
            const std::string id = Trim(fields[i].substr(std::min(prefix.size(), fields[i].size())));
            // The test for an empty release.rejected refuses a second rejection on one line.
            known = fields[i].rfind(prefix, 0) == 0 && release.rejected.empty() &&
                    std::any_of(rules.rejectReasons.begin(), rules.rejectReasons.end(),
                                [&](const auto& reason) { return reason.first == id; });
            if (!known)
                diagnostics.Error(file, at,
                                  "'" + Cp437ToUtf8(fields[i]) +
                                      "' is not 'rejected: ID' with an ID from the rules, 'new group' or 'new title'");
            release.rejected = id;
            release.points = 0;
        }
        if (!known) continue;
        // Tested before adding, so the ledger holds exactly MaxReleases at most; leaving the loop
        // gives one error, not one for each line that follows.
        if (ledger.releases.size() == MaxReleases) {
            diagnostics.Error(file, at, "a ledger holds at most " + std::to_string(MaxReleases) + " releases");
            break;
        }
        // Rejected releases count here too, so one of them alone can move the issue to a new
        // month.
        ledger.issueMonth = std::max(ledger.issueMonth, MonthIndex(release.year, release.month));
        ledger.releases.push_back(release);
    }
    if (ledger.releases.empty()) diagnostics.Error(file, 0, "the ledger holds no release");
    return ledger;
}

void CheckLedgerHistory(const std::string& file, const Ledger& ledger, Diagnostics& diagnostics) {
    std::vector<const Release*> byDay;
    for (const Release& release : ledger.releases) byDay.push_back(&release);
    // The sort is stable, so releases of one day keep their file order and the same one counts as
    // the first in each run.
    std::stable_sort(byDay.begin(), byDay.end(), [](const Release* a, const Release* b) {
        return DayNumber(a->year, a->month, a->day) < DayNumber(b->year, b->month, b->day);
    });
    // The first release of each title, and of each name that carries versions; the highest version so far
    // of each group's name.
    std::map<std::string, const Release*> firstOfTitle;
    std::map<std::string, const Release*> firstOfName;
    std::map<std::pair<std::string, std::string>, std::pair<std::vector<int>, const Release*>> latest;
    for (const Release* release : byDay) {
        // emplace keeps the entry that is there, so each later release is compared with the first
        // one of its title, whatever the case of the letters.
        const auto [title, fresh] = firstOfTitle.emplace(Lower(release->title), release);
        const bool sameTitle = !fresh && title->second->group != release->group;
        if (sameTitle)
            diagnostics.Warn(file, release->at,
                             "'" + Cp437ToUtf8(release->title) + "' is also a title by " +
                                 Cp437ToUtf8(title->second->group) + " (line " + std::to_string(title->second->at) +
                                 "); a title belongs to one group");
        std::string name;
        std::vector<int> version;
        if (!SplitVersion(release->title, name, version) || name.empty()) continue;
        const auto [series, first] = firstOfName.emplace(Lower(name), release);
        // A title already warned about as another group's is left out, or the same line would get
        // two warnings for one cause.
        if (!first && !sameTitle && series->second->group != release->group)
            diagnostics.Warn(file, release->at,
                             "'" + Cp437ToUtf8(release->title) + "' continues '" + Cp437ToUtf8(series->second->title) +
                                 "' by " + Cp437ToUtf8(series->second->group) + " (line " +
                                 std::to_string(series->second->at) + "); a title belongs to one group");
        // The key holds the group, so two groups that use one name each have their own run of
        // versions.
        auto [best, none] = latest.try_emplace({release->group, Lower(name)}, version, release);
        if (none) continue;
        // Vectors compare number by number, so 1.10 comes after 1.9. A lower version does not
        // replace the highest: after 2.0, both 1.5 and 1.8 get a warning. An equal one gets none.
        if (version < best->second.first)
            diagnostics.Warn(file, release->at,
                             "'" + Cp437ToUtf8(release->title) + "' comes after '" +
                                 Cp437ToUtf8(best->second.second->title) + "' (line " +
                                 std::to_string(best->second.second->at) + "): the version goes down");
        else
            best->second = {version, release};
    }
}

// Groups in the order the file first names them, including those whose releases were all rejected.
std::vector<std::string> LedgerGroups(const Ledger& ledger) {
    std::vector<std::string> groups;
    std::set<std::string> seen;
    for (const Release& release : ledger.releases)
        if (seen.insert(release.group).second) groups.push_back(release.group);
    return groups;
}

namespace {

// A group's or title's name with its first release by day and whether the editor vouches for it.
struct FirstName {
    std::string name;
    // Worked out once for each name, since WarnNearNames compares each pair of names.
    NameKey key;
    // Points into the ledger, which must outlive this; its line is the one the warnings give.
    const Release* first;
    bool vouched;
};

// Two versions of one name, "Sequel II" and "Sequel IV", which differ by a letter but are no misspelling.
bool Series(const std::string& a, const std::string& b) {
    std::string nameA;
    std::string nameB;
    std::vector<int> versionA;
    std::vector<int> versionB;
    // The versions themselves are not compared, so "Sequel 2" and "Sequel II" are a series as
    // well.
    return SplitVersion(a, nameA, versionA) && SplitVersion(b, nameB, versionB) && Lower(nameA) == Lower(nameB);
}

// Each name that is near an earlier one, with the earlier one and how they differ.
void WarnNearNames(const std::string& file, const std::vector<FirstName>& names, const std::string& what,
                   const std::string& byGroup, const char* vouch, Diagnostics& diagnostics) {
    for (std::size_t later = 1; later < names.size(); ++later) {
        // Only the later name of a pair needs the vouch word; the earlier one is taken as the
        // known spelling.
        if (names[later].vouched) continue;
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const std::string how =
                NearMiss(names[later].key, names[earlier].key, names[later].name, names[earlier].name);
            if (how.empty() || Series(names[later].name, names[earlier].name)) continue;
            const std::string known = Cp437ToUtf8(names[earlier].name);
            diagnostics.Warn(file, names[later].first->at,
                             what + " '" + Cp437ToUtf8(names[later].name) + "' differs from '" + known + "' (line " +
                                 std::to_string(names[earlier].first->at) + ")" + byGroup + " " + how +
                                 ": did you mean '" + known + "'? If it is another " + what + ", say so with '| " +
                                 vouch + "' at the end of its line");
            // One warning for a name, against the earliest name it is near.
            break;
        }
    }
}

// The names in the order of their first releases by day, each once; a line of a name that says the vouch word
// vouches for the name.
std::vector<FirstName> FirstNames(const std::vector<const Release*>& byDay, bool titles) {
    std::vector<FirstName> names;
    std::map<std::string, std::size_t> index;
    for (const Release* release : byDay) {
        const std::string& name = titles ? release->title : release->group;
        // The map holds places in names, not pointers, because names moves its elements as it
        // grows. A name seen before gives back its old place.
        const auto [at, fresh] = index.emplace(name, names.size());
        if (fresh) names.push_back({name, KeyOf(name), release, false});
        // Any line of the name can vouch for it, not just the first, and no later line takes that
        // back.
        names[at->second].vouched = names[at->second].vouched || (titles ? release->newTitle : release->newGroup);
    }
    return names;
}

}  // namespace

void CheckLedgerNames(const std::string& file, const Ledger& ledger, Diagnostics& diagnostics) {
    std::vector<const Release*> byDay;
    for (const Release& release : ledger.releases) byDay.push_back(&release);
    std::stable_sort(byDay.begin(), byDay.end(), [](const Release* a, const Release* b) {
        return DayNumber(a->year, a->month, a->day) < DayNumber(b->year, b->month, b->day);
    });
    // Group names are compared across the whole ledger, but titles below only within their own
    // group, so like titles by two groups give no warning here.
    WarnNearNames(file, FirstNames(byDay, false), "group", "", "new group", diagnostics);
    std::map<std::string, std::vector<const Release*>> byGroup;
    for (const Release* release : byDay) byGroup[release->group].push_back(release);
    for (const auto& [group, releases] : byGroup)
        WarnNearNames(file, FirstNames(releases, true), "title", ", also by " + Cp437ToUtf8(group) + ",", "new title",
                      diagnostics);
}

namespace {

// The chart of the given releases; rejected ones score nothing and count for nothing.
std::vector<ChartRow> Ranked(const std::vector<const Release*>& releases, const Rules& rules) {
    std::map<std::string, ChartRow> totals;
    for (const Release* release : releases) {
        if (!release->rejected.empty()) continue;
        // A new group starts from a row of zeros. A group with nothing but rejected releases never
        // gets this far and so has no row, even with a minimum of 0.
        ChartRow& row = totals[release->group];
        row.group = release->group;
        row.points += release->points;
        row.releases += 1;
    }
    std::vector<ChartRow> chart;
    for (const auto& entry : totals)
        if (entry.second.points >= rules.listingMinimumPoints) chart.push_back(entry.second);
    // With equal points more releases win, 10 points from 3 going above 10 from 2, and then the
    // name decides. Each group has one row, so no two rows tie and the order is the same in each
    // run.
    std::sort(chart.begin(), chart.end(), [](const ChartRow& a, const ChartRow& b) {
        if (a.points != b.points) return a.points > b.points;
        if (a.releases != b.releases) return a.releases > b.releases;
        return a.group < b.group;
    });
    for (std::size_t i = 0; i < chart.size(); ++i) chart[i].position = static_cast<int>(i) + 1;
    return chart;
}

}  // namespace

// Both end months are included and later releases are ignored, which lets Chart and
// MonthWinnersLines work out an earlier month's chart from today's ledger. The rows have no
// movement yet.
std::vector<ChartRow> RankPeriod(const Ledger& ledger, const Rules& rules, Period period, int endMonth) {
    const int start = PeriodStart(period, endMonth);
    std::vector<const Release*> releases;
    for (const Release& release : ledger.releases) {
        const int month = MonthIndex(release.year, release.month);
        if (month >= start && month <= endMonth) releases.push_back(&release);
    }
    return Ranked(releases, rules);
}

std::vector<ChartRow> Chart(const Ledger& ledger, const Rules& rules, Period period) {
    std::vector<ChartRow> chart = RankPeriod(ledger, rules, period, ledger.issueMonth);
    // Month indexes run on across years, so in January this is December of the year before.
    const int previousEnd = ledger.issueMonth - 1;
    // A yearly chart in January has no earlier part of its year to compare with.
    const bool comparable = period != Period::Year || ledger.issueMonth % 12 != 0;
    // The same period as it stood a month earlier: the month before, the year up to that month, or
    // all months up to it.
    const std::vector<ChartRow> previous =
        comparable ? RankPeriod(ledger, rules, period, previousEnd) : std::vector<ChartRow>{};
    const int start = PeriodStart(period, ledger.issueMonth);
    std::set<std::string> releasedBefore;
    for (const Release& release : ledger.releases)
        if (release.rejected.empty() && MonthIndex(release.year, release.month) < start)
            releasedBefore.insert(release.group);
    for (ChartRow& row : chart) {
        const auto was =
            std::find_if(previous.begin(), previous.end(), [&](const ChartRow& p) { return p.group == row.group; });
        if (was == previous.end()) {
            row.movement = releasedBefore.count(row.group) != 0 ? "BACK" : "NEW";
        } else if (was->position > row.position) {
            row.movement = "UP " + std::to_string(was->position - row.position);
        } else if (was->position < row.position) {
            row.movement = "DOWN " + std::to_string(row.position - was->position);
        } else {
            row.movement = "SAME";
        }
    }
    return chart;
}

std::vector<std::string> ChartLines(const std::vector<ChartRow>& rows) {
    std::vector<std::string> lines = {"  Pos. Group                             Points  Releases  Movement"};
    // The widths here match the columns of the heading above, so change the two together.
    for (const ChartRow& row : rows)
        lines.push_back(Format("  %3d. %-33s %6d  %8d  %s", row.position, Dotted(row.group, 33).c_str(), row.points,
                               row.releases, row.movement.c_str()));
    if (rows.empty()) lines.push_back("  No group is listed for this period.");
    return lines;
}

std::vector<std::string> GroupStatsLines(const Ledger& ledger, const Rules& rules, const std::string& group) {
    std::vector<std::string> lines = {"  Date        Title                           Kind                  Points"};
    int total = 0;
    int accepted = 0;
    for (const Release& release : ledger.releases) {
        if (release.group != group || MonthIndex(release.year, release.month) != ledger.issueMonth) continue;
        const std::string points = release.rejected.empty() ? std::to_string(release.points) : "rejected";
        // The kind as its label names it, without what brackets add.
        const std::string& label = rules.Kind(release.kind)->label;
        // A label without brackets gives npos, and min then takes 20, the width of the column, so
        // a longer label is cut there.
        const std::string kind = label.substr(0, std::min(label.find(" ("), std::size_t{20}));
        lines.push_back(Format("  %04d-%02d-%02d  %-30s  %-20s %7s", release.year, release.month, release.day,
                               release.title.c_str(), kind.c_str(), points.c_str()));
        // A rejected release has 0 points, so it can be added without a test; only the count of
        // releases has to leave it out.
        total += release.points;
        accepted += release.rejected.empty() ? 1 : 0;
    }
    lines.push_back(Format("  Total for %s: %d points from %d release%s", MonthName(ledger.issueMonth).c_str(), total,
                           accepted, accepted == 1 ? "" : "s"));
    return lines;
}

std::vector<std::string> MonthWinnersLines(const Ledger& ledger, const Rules& rules) {
    std::vector<std::string> lines = {"  Month          Group of the month              Runner-up"};
    // From January of the issue's year to the issue's month. A month in which no group is listed
    // still gets its row, with "-" in both places.
    for (int month = ledger.issueMonth - ledger.issueMonth % 12; month <= ledger.issueMonth; ++month) {
        const std::vector<ChartRow> chart = RankPeriod(ledger, rules, Period::Month, month);
        lines.push_back(
            Format("  %-14s %-31s %s", MonthName(month).c_str(), Winner(chart, 0).c_str(), Winner(chart, 1).c_str()));
    }
    return lines;
}

std::vector<std::string> YearWinnersLines(const Ledger& ledger, const Rules& rules) {
    std::vector<std::string> lines = {"  Year   Group of the year               Runner-up"};
    // Each year's releases gathered once: a ledger that spans many years costs one pass, not one a year.
    std::map<int, std::vector<const Release*>> byYear;
    int firstYear = ledger.issueMonth / 12;
    for (const Release& release : ledger.releases) {
        // Leaves out what lies after the issue's month, as RankPeriod does, so the last year
        // counts only up to the issue.
        if (MonthIndex(release.year, release.month) > ledger.issueMonth) continue;
        byYear[release.year].push_back(&release);
        firstYear = std::min(firstYear, release.year);
    }
    for (int year = firstYear; year <= ledger.issueMonth / 12; ++year) {
        // The lookup makes an empty list for a year without releases, so such a year keeps its row
        // and shows "-" for both groups.
        const std::vector<ChartRow> chart = Ranked(byYear[year], rules);
        lines.push_back(Format("  %d   %-31s %s", year, Winner(chart, 0).c_str(), Winner(chart, 1).c_str()));
    }
    return lines;
}

std::vector<std::string> PointRulesLines(const Rules& rules) {
    std::vector<std::string> lines;
    for (const ReleaseKind& kind : rules.kinds)
        lines.push_back(Format("  %s %3d points", Dotted(kind.label, 40).c_str(), kind.points));
    return lines;
}

std::vector<std::string> RejectRulesLines(const Rules& rules) {
    std::vector<std::string> lines;
    for (const auto& reason : rules.rejectReasons) lines.push_back("  - " + reason.second);
    return lines;
}

std::vector<std::string> ListingRulesLines(const Rules& rules) {
    std::vector<std::string> lines;
    // Only the text is printed, not the number of the rule, so a condition has to name its own
    // minimum.
    for (const std::string& text : rules.listingTexts) lines.push_back("  - " + text);
    return lines;
}

// A rejected release counts here as well, just as GroupStatsLines gives it a row.
bool HasReleaseInIssueMonth(const Ledger& ledger, const std::string& group) {
    return std::any_of(ledger.releases.begin(), ledger.releases.end(), [&](const Release& release) {
        return release.group == group && MonthIndex(release.year, release.month) == ledger.issueMonth;
    });
}
