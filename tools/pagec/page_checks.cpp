/*
 * Looks for page lines that will not show as they seem to, and only adds warnings; the lines stay
 * as they are. WarnNearMiss judges a single line by stripping it down to the tag it might have
 * been. WarnCrookedBoxes and WarnHiddenFirstLine take a whole page, in which element 0 is not
 * looked at, so that an index is the line's number on the page. They share no state and can be
 * called in any order.
 */
#include "page_checks.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

#include "common/cp437.h"
#include "pages/markup.h"
#include "pages/scroll.h"
#include "source_text.h"

namespace {

constexpr char NoBreakSpace = '\xFF';

// "<H" digits ">", whatever the number: what a rule tag looks like. Long numbers count as far out of range.
bool IsRuleTag(const std::string& text, int& number) {
    // The shortest rule tag, '<H1>', has four characters; with fewer there may be no digit between
    // '<H' and '>'.
    if (text.size() < 4 || text.rfind("<H", 0) != 0 || text.back() != '>') return false;
    number = 0;
    for (std::size_t i = 2; i + 1 < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        // The cap is applied at each digit, so the next multiplication by ten still fits an int
        // however long the number is.
        number = std::min(number * 10 + (text[i] - '0'), 1000000);
    }
    return true;
}

bool IsBlankByte(char c) { return c == ' ' || c == NoBreakSpace; }

// One part stands alone, two give 'a and b', three 'a, b and c'.
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

bool IsTag(const std::string& text) { return text == "<END>" || RuleOf(text.c_str()) != 0 || IsColourTag(text); }

// The corners that close a box on the right: ┐ ╗ ╖ ╕ at its top, ┘ ╝ ╜ ╛ at its bottom.
bool IsTopRightCorner(char c) { return std::string("\xBF\xBB\xB7\xB8").find(c) != std::string::npos; }
bool IsBottomRightCorner(char c) { return std::string("\xD9\xBC\xBD\xBE").find(c) != std::string::npos; }

}  // namespace

bool IsColourTag(const std::string& text) {
    return std::any_of(std::begin(ColourTagTable), std::end(ColourTagTable),
                       [&](const char* tag) { return text == tag; });
}

// Strips the line to its letters and digits, builds the tag they would make, and if there is such
// a tag lists what differs. '< h5 >' becomes '<H5>' and is reported for spaces inside it and
// letters in the wrong case.
void WarnNearMiss(const std::string& file, int at, const std::string& line, Diagnostics& diagnostics) {
    if (IsTag(line)) return;
    const std::size_t first = line.find_first_not_of(" \xFF");
    if (first == std::string::npos) return;
    const std::string inner = line.substr(first, line.find_last_not_of(" \xFF") - first + 1);
    // One bracket at either end is enough to go on, so '<END' and 'END>' are looked at, while a
    // plain 'END' is ordinary text.
    if (inner.front() != '<' && inner.back() != '>') return;
    // The tag it would be without its brackets, slashes and blanks, in capitals.
    std::string letters;
    for (const char c : inner)
        if (c != '<' && c != '>' && c != '/' && !IsBlankByte(c)) letters += c;
    const std::string meant = "<" + Upper(letters) + ">";
    int number = 0;
    // True for any number, so a rule whose number is out of range gets past the next test and has
    // its own message below.
    const bool rule = IsRuleTag(meant, number);
    if (!IsTag(meant) && !rule) return;
    std::vector<std::string> wrong;
    if (line.front() == ' ' || line.back() == ' ') wrong.emplace_back("spaces around it");
    if (line.find(NoBreakSpace) != std::string::npos) wrong.emplace_back("a no-break space");
    // inner has no blanks at its ends, so a space found here is truly inside; those around the tag
    // were noted from line.
    if (std::any_of(inner.begin(), inner.end(), [](char c) { return c == ' '; }))
        wrong.emplace_back("spaces inside it");
    if (inner.find('/') != std::string::npos) wrong.emplace_back("a '/'");
    const auto count = [&](char c) { return std::count(inner.begin(), inner.end(), c); };
    if (count('<') > 1 || count('>') > 1) wrong.emplace_back("its brackets doubled");
    if (inner.front() != '<') wrong.emplace_back("no opening '<'");
    if (inner.back() != '>') wrong.emplace_back("no closing '>'");
    if (letters != Upper(letters)) wrong.emplace_back("letters in the wrong case");
    const std::string shown = "'" + Cp437ToUtf8(line) + "'";
    // Returns before a tag is suggested, as there is none to suggest, and so keeps number - 1
    // within RuleTagTable below.
    if (rule && (number < 1 || number > RuleKindCount)) {
        diagnostics.Warn(file, at,
                         shown + " shows as text; rules are <H1> to <H" + std::to_string(RuleKindCount) + ">");
        return;
    }
    // A rule written with a leading zero, <H05>, has nothing else wrong with it.
    if (wrong.empty()) wrong.emplace_back("a number written otherwise");
    // The rule's spelling comes from the table by its number, so '<H05>' is answered with entry 4
    // and not with itself.
    const std::string tag = rule ? RuleTagTable[number - 1] : meant;
    diagnostics.Warn(file, at,
                     shown + " has " + Joined(wrong) +
                         " and shows as text; tags are whole lines, written exactly: did "
                         "you mean " +
                         tag + "?");
}

// Cuts the page into runs of lines that end in a box character, takes the column where most lines
// of a run end as its edge, and warns of the others. If lines end in columns 40, 40, 41 and 40,
// only the third is reported.
void WarnCrookedBoxes(const std::string& file, const std::vector<PageLine>& page, Diagnostics& diagnostics) {
    for (std::size_t first = 1; first < page.size();) {
        std::size_t last = first;
        // How many lines of the run end in each column, counted from 0; the messages add 1.
        std::map<std::size_t, int> ends;
        for (; last < page.size(); ++last) {
            const std::size_t end = page[last].bytes.find_last_not_of(' ');
            if (end == std::string::npos || !IsBoxCharacter(page[last].bytes[end])) break;
            // A top corner below the first line opens another box, which is left for the next
            // round, so two boxes directly above each other are not measured together.
            if (last > first && IsTopRightCorner(page[last].bytes[end])) break;
            ++ends[end];
            // The bottom corner belongs to this box: it is already counted, and last moves past it
            // before the run ends.
            if (IsBottomRightCorner(page[last].bytes[end])) {
                ++last;
                break;
            }
        }
        // A single line has no other to be out of line with.
        if (last - first >= 2) {
            std::size_t edge = page[first].bytes.find_last_not_of(' ');
            int most = ends[edge];
            // Only a strictly larger count replaces the first line's column, so in a box of two
            // lines that disagree the first one sets the edge.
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
        // A line outside any box leaves last at first, so one step is forced; otherwise the search
        // goes on at the line that ended the run.
        first = std::max(last, first + 1);
    }
}

void WarnHiddenFirstLine(const std::string& file, const std::vector<PageLine>& page, Diagnostics& diagnostics) {
    // Fewer than three elements means at most one line, as element 0 is no page line. An empty
    // first line or a colour tag there raises no warning.
    if (page.size() < 3 || IsBlank(page[1].bytes) || IsColourTag(page[1].bytes)) return;
    const int count = static_cast<int>(page.size()) - 1;
    // A page of exactly PageWindow lines counts as one that does not scroll and gets the second
    // message.
    if (count > PageWindow)
        diagnostics.Warn(file, page[1].at,
                         "line 1 is hidden when the page opens and shows only when the reader scrolls up; leave it "
                         "empty");
    else
        diagnostics.Warn(
            file, page[1].at,
            "line 1 is never shown: a page of " + std::to_string(count) + " lines does not scroll; leave it empty");
}
