/*
 * Puts the issue's month into text where a marker stands, warns where a month was typed by hand
 * beside the issue's year, and finds the lines that name a given month. The functions do not call
 * each other; they share the month count of MonthIndex and the table of month words. Expansion
 * writes a month name and year that the warning check would itself report, so that check belongs
 * on the text as typed, before expansion.
 */
#include "month_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "common/cp437.h"
#include "ledger.h"
#include "source_text.h"

namespace {

// The month marker in the three casings it is written in, and the casing each gives the month.
struct MonthMarker {
    const char* marker;
    std::string (*cased)(std::string);
};
// Exists so that the middle marker can fill the table's function pointer like the other two.
std::string AsIs(std::string text) { return text; }
const MonthMarker MonthMarkerTable[3] = {{"{ISSUE MONTH}", Upper}, {"{Issue Month}", AsIs}, {"{issue month}", Lower}};

// The month names, and the short forms of those that have one, by month.
const char* const MonthWordTable[][3] = {{"january", "jan", ""}, {"february", "feb", ""}, {"march", "mar", ""},
                                         {"april", "apr", ""},   {"may", "", ""},         {"june", "jun", ""},
                                         {"july", "jul", ""},    {"august", "aug", ""},   {"september", "sep", "sept"},
                                         {"october", "oct", ""}, {"november", "nov", ""}, {"december", "dec", ""}};

}  // namespace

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
        // The position found is relative to i, so close + 1 is the length with both braces.
        // Without a closing brace in reach the candidate is empty, matches no marker and yields no
        // words.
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
        // The bounds leave out the two braces; adding 1 to k instead of taking 1 from the size
        // keeps an empty candidate from wrapping. "{Issue_Month}" and "{ISSUE-MONTH}" both become
        // "issue month" and are reported.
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
        // Only the brace is copied, and the scan goes on right behind it, so a marker inside other
        // braces is still found, as in "{see {Issue Month}".
        out += bytes[i++];
    }
    bytes = out;
}

void WarnMonthByHand(const std::string& file, int at, const std::string& bytes, int issueMonth,
                     Diagnostics& diagnostics) {
    // The search runs on the lower-case copy but the message quotes the original, so both must
    // have the same length and positions.
    const std::string lower = Lower(bytes);
    const std::string year = std::to_string(issueMonth / 12);
    for (std::size_t start = 0; start < lower.size(); ++start) {
        // Only the first letter of a word starts a check, and the word is then compared whole, so
        // neither "smart" nor "marching" is taken for March.
        if (!IsLetter(lower[start]) || (start > 0 && IsLetter(lower[start - 1]))) continue;
        std::size_t end = start;
        while (end < lower.size() && IsLetter(lower[end])) ++end;
        const std::string word = lower.substr(start, end - start);
        int month = -1;
        for (int m = 0; m < 12; ++m)
            for (const char* form : MonthWordTable[m])
                if (*form != '\0' && word == form) month = m;
        if (month < 0) continue;
        // One full stop may follow the word, as in "Dec. 2026", but at least one space or comma
        // must come before the year. The year must not run on into another digit, so 2026 is not
        // found in 20261.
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
        // For an issue of December 2026 (24323), "Dec 2026" gives the same index and the first
        // message; "May 2026" gives 24316 and the second.
        if (MonthIndex(issueMonth / 12, month + 1) == issueMonth)
            diagnostics.Warn(file, at, "'" + typed + "' is the issue's month typed by hand; write " + marker);
        else
            diagnostics.Warn(file, at,
                             "'" + typed +
                                 "' names a month beside the issue's year by hand; for the issue's month write " +
                                 marker + ", for another leave out the year");
        // The loop's own step then skips one more character, which is never a letter since the
        // word ended there, so no following word is missed.
        start = end;
    }
}

std::vector<int> LinesNamingMonth(const std::vector<std::string>& lines, int month) {
    // Only the full name is looked for, not the short forms. The remainder lets the month be a
    // full month count or just 0 to 11.
    const std::string name = MonthWordTable[month % 12][0];
    std::vector<int> naming;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Lower(lines[i]);
        // Lines starting with '@' or '#' are passed over but still counted, so the numbers
        // returned match the lines given.
        if (line.empty() || line[0] == '@' || line[0] == '#') continue;
        // A hit inside a longer word does not end the search: in "the mayor may" the first fails
        // and the second counts.
        for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            const bool word = (at == 0 || !IsLetter(line[at - 1])) && (end == line.size() || !IsLetter(line[end]));
            if (word) {
                // Numbers start at 1, and the break lists a line once however often it names the
                // month.
                naming.push_back(static_cast<int>(i) + 1);
                break;
            }
        }
    }
    return naming;
}
