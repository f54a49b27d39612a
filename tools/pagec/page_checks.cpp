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

bool IsRuleTag(const std::string& text, int& number) {
    if (text.size() < 4 || text.size() > 6 || text.rfind("<H", 0) != 0 || text.back() != '>') return false;
    number = 0;
    for (std::size_t i = 2; i + 1 < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        number = number * 10 + (text[i] - '0');
    }
    return true;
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
