/*
 * Replaces the issue's markers in a line of code page 437 text, and finds places where its month
 * or number was typed by hand instead. ExpandIssueMarkers looks up the words between braces in a
 * table, writes the text in the marker's own letter case and then puts a box's right edge back in
 * its column. The other three functions change nothing: WarnMonthByHand reports month names beside
 * the issue's year, and the two LinesNaming functions return line numbers, counted from 1, leaving
 * out lines that begin with '@' or '#'.
 */
#include "issue_markers.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "common/cp437.h"
#include "ledger.h"
#include "source_text.h"
#include "words.h"

// The words here must be in lower case with single spaces, the form MarkerWords gives a candidate,
// or they would not be found. Taking 1 from the month crosses the year by itself: 24324, January
// 2027, becomes 24323, December 2026. The flag marks the texts that need the issue's number.
const IssueMarker IssueMarkerTable[8] = {
    {"issue month", [](const IssueFacts& f) { return MonthName(f.month); }, false, "the issue's month and year"},
    {"issue month name", [](const IssueFacts& f) { return MonthNameAlone(f.month); }, false, "the issue's month alone"},
    {"previous month", [](const IssueFacts& f) { return MonthName(f.month - 1); }, false,
     "the month before the issue's, with its year"},
    {"previous month name", [](const IssueFacts& f) { return MonthNameAlone(f.month - 1); }, false,
     "the month before, alone"},
    {"issue year", [](const IssueFacts& f) { return std::to_string(f.month / 12); }, false,
     "the year of the issue's month"},
    {"issue number", [](const IssueFacts& f) { return std::to_string(f.number); }, true,
     "the issue's number in digits (`number` in `issue.txt`)"},
    {"issue number in words", [](const IssueFacts& f) { return NumberInWords(f.number); }, true,
     "the issue's number in words"},
    {"issue ordinal", [](const IssueFacts& f) { return OrdinalInWords(f.number); }, true,
     "the issue's number as an ordinal"},
};

namespace {

// The month names, and the short forms of those that have one, by month.
const char* const MonthWordTable[][3] = {{"january", "jan", ""}, {"february", "feb", ""}, {"march", "mar", ""},
                                         {"april", "apr", ""},   {"may", "", ""},         {"june", "jun", ""},
                                         {"july", "jul", ""},    {"august", "aug", ""},   {"september", "sep", "sept"},
                                         {"october", "oct", ""}, {"november", "nov", ""}, {"december", "dec", ""}};

// A marker, or a misspelling of one, is short: a brace further on closes something else.
constexpr std::size_t MarkerReach = 32;

// Raises the first letter of each word, "issue month" to "Issue Month". The cast to unsigned char
// is needed because std::toupper is undefined for the negative values a plain char can hold.
std::string TitleCase(std::string words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (i == 0 || words[i - 1] == ' ')
            words[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[i])));
    return words;
}

// The words between a candidate's braces, in lower case, one space apart.
std::string MarkerWords(const std::string& candidate) {
    // Hyphens and underscores count as spaces so that a near miss is still recognised: "{
    // Issue__Month }" gives "issue month". An empty candidate gives no words, since k + 1 < size
    // fails at once.
    std::string words;
    for (std::size_t k = 1; k + 1 < candidate.size(); ++k) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(candidate[k])));
        const bool gap = c == ' ' || c == '-' || c == '_';
        if (!gap)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    return Trim(words);
}

// The column of a line's last character that is not a space, or npos.
std::size_t LastColumn(const std::string& bytes) { return bytes.find_last_not_of(' '); }

// Moves the right edge of a boxed line back to the column it has in the source; false when the text leaves no
// space before it.
bool KeepBoxEdge(const std::string& source, std::string& bytes) {
    const std::size_t was = LastColumn(source);
    const std::size_t now = LastColumn(bytes);
    // A line whose last visible character in the source is no box character has no edge to keep,
    // and an edge already in its column needs no move.
    if (was == std::string::npos || now == std::string::npos || !IsBoxCharacter(source[was]) || now == was) return true;
    if (now < was) {
        // The text became shorter: with the edge at 35 instead of 40, five spaces go in before it.
        bytes.insert(now, was - now, ' ');
        return true;
    }
    // The text became longer, so spaces before the edge must give way. Here now is above was and
    // so at least 1, which keeps now - 1 from wrapping.
    const std::size_t text = bytes.find_last_not_of(' ', now - 1);
    const std::size_t spaces = text == std::string::npos ? now : now - text - 1;
    // One space must remain between text and edge. With was 40, now 43 and the text ending at 38,
    // there are 4 spaces and 4 are needed; erasing columns 40 to 42 leaves the space at 39 and the
    // edge at 40.
    if (spaces < now - was + 1) return false;
    bytes.erase(was, now - was);
    return true;
}

}  // namespace

void ExpandIssueMarkers(const std::string& file, int at, std::string& bytes, const IssueFacts& facts,
                        Diagnostics& diagnostics) {
    if (bytes.find('{') == std::string::npos) return;
    std::string out;
    bool numberMissing = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] != '{') {
            out += bytes[i++];
            continue;
        }
        // The search sees just the next MarkerReach characters, and close counts from i. An
        // unclosed brace gives an empty candidate, which matches no marker.
        const std::size_t close = bytes.substr(i, MarkerReach).find('}');
        const std::string candidate = close == std::string::npos ? "" : bytes.substr(i, close + 1);
        const std::string words = MarkerWords(candidate);
        const auto marker = std::find_if(std::begin(IssueMarkerTable), std::end(IssueMarkerTable),
                                         [&](const IssueMarker& m) { return words == m.words; });
        if (marker == std::end(IssueMarkerTable)) {
            // Just the brace is copied and the scan goes on behind it, so in "{x {issue month}"
            // the inner marker is still found.
            out += bytes[i++];
            continue;
        }
        const std::string lower = marker->words;
        const std::string title = TitleCase(lower);
        const std::string upper = Upper(lower);
        const std::string inner = candidate.substr(1, candidate.size() - 2);
        // MarkerWords forgives case and separators, but just three spellings are accepted. Others,
        // such as "{Issue-Month}", are reported and stay in the text as typed.
        if (inner != lower && inner != title && inner != upper) {
            diagnostics.Error(file, at,
                              "'" + Cp437ToUtf8(candidate) + "' is not a marker; write {" + upper + "}, {" + title +
                                  "} or {" + lower + "}");
            out += bytes[i++];
            continue;
        }
        // A flag instead of an error at once, so that a line with several number markers is
        // reported one time.
        if (marker->needsNumber && facts.number == 0) numberMissing = true;
        const std::string text = marker->text(facts);
        // The marker's case decides the text's: upper, lower, or capitalised for the title form.
        out += inner == upper ? Upper(text) : inner == lower ? Lower(text) : Capitalised(text);
        i += close + 1;
    }
    if (numberMissing)
        diagnostics.Error(file, at, "the issue's number is not known: give it in issue.txt as a line 'number N'");
    // bytes still holds the source line here and shows where the edge belongs, so it must not be
    // overwritten before this check.
    if (!KeepBoxEdge(bytes, out))
        diagnostics.Error(file, at,
                          "the markers' text leaves no space before the box's right edge in column " +
                              std::to_string(LastColumn(bytes) + 1) + "; widen the box");
    bytes = out;
}

void WarnMonthByHand(const std::string& file, int at, const std::string& bytes, int issueMonth,
                     Diagnostics& diagnostics) {
    // Positions found in the lower-case copy are also used to cut the typed text out of bytes, so
    // both must line up byte for byte.
    const std::string lower = Lower(bytes);
    const std::string year = std::to_string(issueMonth / 12);
    for (std::size_t start = 0; start < lower.size(); ++start) {
        // Go on only from the first letter of a word, so that a month's name inside a longer word
        // is not taken for one.
        if (!IsLetter(lower[start]) || (start > 0 && IsLetter(lower[start - 1]))) continue;
        std::size_t end = start;
        while (end < lower.size() && IsLetter(lower[end])) ++end;
        const std::string word = lower.substr(start, end - start);
        int month = -1;
        for (int m = 0; m < 12; ++m)
            for (const char* form : MonthWordTable[m])
                if (*form != '\0' && word == form) month = m;
        if (month < 0) continue;
        // Step over the full stop of a short form, as in "Dec. 2026".
        std::size_t yearAt = end + (end < lower.size() && lower[end] == '.' ? 1 : 0);
        const std::size_t gap = yearAt;
        while (yearAt < lower.size() && (lower[yearAt] == ' ' || lower[yearAt] == ',')) ++yearAt;
        // At least one space or comma must part month and year, and the year must end there: for
        // 2026, "December, 2026" counts but "December2026" and "December 20261" do not. A day in
        // between, as in "December 5, 2026", does not match either.
        if (yearAt == gap || lower.compare(yearAt, year.size(), year) != 0 ||
            (yearAt + year.size() < lower.size() && IsDigit(lower[yearAt + year.size()])))
            continue;
        const std::string typed = Cp437ToUtf8(bytes.substr(start, yearAt + year.size() - start));
        const std::string name = bytes.substr(start, end - start);
        // Suggest the marker in the letter case of the typed name, so that the expanded text looks
        // the same.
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
        // The loop's own step then passes the character at end, which is no letter, so no word is
        // skipped.
        start = end;
    }
}

std::vector<int> LinesNamingMonth(const std::vector<std::string>& lines, int month) {
    // Only the full name is searched for; the short forms play no part here.
    const std::string name = MonthWordTable[month % 12][0];
    const std::string year = std::to_string(month / 12);
    std::vector<int> naming;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Lower(lines[i]);
        if (line.empty() || line[0] == '@' || line[0] == '#') continue;
        for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            // The name must stand alone, with no letter directly before or after it.
            const bool word = (at == 0 || !IsLetter(line[at - 1])) && (end == line.size() || !IsLetter(line[end]));
            // "January 2022" is that month of another year: history, not the issue's.
            std::size_t digits = end;
            while (digits < line.size() && (line[digits] == ' ' || line[digits] == ',')) ++digits;
            std::size_t last = digits;
            while (last < line.size() && IsDigit(line[last])) ++last;
            // Exactly four digits count as a year. For an issue of January 2026, "January 2022" is
            // passed over, while "January 2026", "January 12" and a bare "January" all name the
            // month.
            const bool otherYear = last - digits == 4 && line.compare(digits, 4, year) != 0;
            if (word && !otherYear) {
                naming.push_back(static_cast<int>(i) + 1);
                // One mention is enough to list the line; a mention with another year lets the
                // search go on to the next.
                break;
            }
        }
    }
    return naming;
}

// Looks for a form of the number directly beside one of the nouns, in either order, such as "issue
// 12" or "12 issues". Each line is first cut into words, then neighbouring words are compared. The
// result pairs the line's number with the two words as typed.
std::vector<std::pair<int, std::string>> LinesNamingIssueNumber(const std::vector<std::string>& lines, int number) {
    const std::string forms[] = {std::to_string(number), NumberInWords(number), OrdinalInWords(number),
                                 OrdinalInDigits(number)};
    const std::string nouns[] = {"issue", "issues", "vornalis", "number", "no"};
    const auto isForm = [&](const std::string& w) {
        return std::find(std::begin(forms), std::end(forms), w) != std::end(forms);
    };
    const auto isNoun = [&](const std::string& w) {
        return std::find(std::begin(nouns), std::end(nouns), w) != std::end(nouns);
    };
    std::vector<std::pair<int, std::string>> naming;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '@' || line[0] == '#') continue;
        // The words of the line as typed, a marker or a ticker code being none.
        struct Word {
            std::string typed, lower;
            bool spaced;  // only spaces stand between it and the word before
        };
        std::vector<Word> words;
        bool spaced = false;
        for (std::size_t k = 0; k < line.size();) {
            const std::size_t close = line[k] == '{' ? line.substr(k, MarkerReach).find('}') : std::string::npos;
            // Braces that close within reach are skipped whole, so the words inside a marker are
            // not taken for typed ones.
            if (close != std::string::npos) {
                k += close + 1;
                continue;
            }
            // A hyphen belongs to the word, so a number such as "twenty-one" stays in one piece.
            std::size_t end = k;
            while (end < line.size() && (IsLetter(line[end]) || IsDigit(line[end]) || line[end] == '-')) ++end;
            if (end == k) {
                // Once something other than a space follows a word, the next word no longer counts
                // as its neighbour: "issue 12" matches, "issue, 12" does not. Moving k on by one
                // also keeps the loop from standing still.
                spaced = spaced && line[k] == ' ';
                ++k;
                continue;
            }
            words.push_back({line.substr(k, end - k), Lower(line.substr(k, end - k)), spaced});
            spaced = true;
            k = end;
        }
        // Writing w + 1 < size instead of w < size - 1 keeps a line without words from wrapping
        // around. The first pair found stands for the whole line.
        for (std::size_t w = 0; w + 1 < words.size(); ++w)
            if (words[w + 1].spaced && ((isNoun(words[w].lower) && isForm(words[w + 1].lower)) ||
                                        (isForm(words[w].lower) && isNoun(words[w + 1].lower)))) {
                naming.emplace_back(static_cast<int>(i) + 1, words[w].typed + " " + words[w + 1].typed);
                break;
            }
    }
    return naming;
}
