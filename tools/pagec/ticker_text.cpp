/*
 * Builds the ticker's text from its source lines and checks the colour codes in it. A first pass
 * drops blank lines and those starting with '#', joins the rest and notes which source line each
 * character came from. The checks then run on the joined text, because a brace triple can form
 * across the end of a line, and use that note to report where it stands.
 */
#include "ticker_text.h"

#include <algorithm>
#include <iterator>

#include "common/cp437.h"
#include "issue_markers.h"
#include "source_text.h"
#include "ticker/codes.h"

namespace {

bool IsTickerCode(const std::string& text) {
    return std::any_of(std::begin(TickerCodeTable), std::end(TickerCodeTable),
                       [&](const char* code) { return text == code; });
}

}  // namespace

std::vector<std::string> CompileTicker(const std::string& file, const std::vector<std::string>& lines,
                                       const IssueData& issue, Diagnostics& diagnostics) {
    std::vector<std::string> parts;
    // The text as the program holds it, and the source line of each of its characters.
    std::string joined;
    std::vector<int> lineOf;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        std::string line;
        // IsBlank is true for an empty line, so line[0] is reached only when there is a character
        // to read.
        if (!ConvertSourceLine(file, at, lines[i], line, diagnostics) || IsBlank(line) || line[0] == '#') continue;
        WarnMonthByHand(file, at, line, issue.ledger.issueMonth, diagnostics);
        ExpandIssueMarkers(file, at, line, FactsOf(issue), diagnostics);
        // The joining space is part of the later line, so the parts put end to end are exactly the
        // joined text.
        parts.push_back(parts.empty() ? line : " " + line);
        joined += parts.back();
        // Only the new characters get this line's number; those of earlier lines keep theirs.
        lineOf.resize(joined.size(), at);
    }
    // The program hides every brace triple, "{" any character "}", and only a code changes the colour.
    const std::size_t n = joined.size();
    std::vector<bool> hidden(n, false);
    // Written as k + 2 < n because n - 2 would wrap round for a text shorter than two characters.
    for (std::size_t k = 0; k + 2 < n; ++k)
        if (joined[k] == '{' && joined[k + 2] == '}') hidden[k] = hidden[k + 1] = hidden[k + 2] = true;
    // The nearest shown character before and after each position; n where there is none.
    std::vector<std::size_t> shownBefore(n, n), shownAfter(n, n);
    // Runs of codes are stepped over: in "a{W}{R}b" both codes find 'a' at 0 before them and 'b'
    // at 7 after them.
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
        // One blank side is enough. Here neither index is n, since n counts as blank, so both
        // substr calls start inside the text.
        if (!blankBefore && !blankAfter)
            diagnostics.Warn(file, lineOf[k],
                             "'" + code + "' stands between '" + Cp437ToUtf8(joined.substr(before, 1)) + "' and '" +
                                 Cp437ToUtf8(joined.substr(after, 1)) +
                                 "' and shows as three blank cells; put it where a blank is");
    }
    if (parts.empty()) diagnostics.Error(file, 0, "the ticker has no text");
    // A text over the limit is not empty, so lineOf has a last element.
    if (n > MaxTickerCharacters)
        diagnostics.Error(file, lineOf.back(),
                          "the ticker has " + std::to_string(n) + " characters; at most " +
                              std::to_string(MaxTickerCharacters) + " fit");
    return parts;
}
