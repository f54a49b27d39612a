// The whole-line tags of the page text and the colour codes of the ticker, shared by the program and by
// the tools that compile and export an issue, so they can never disagree.
#pragma once

#include <cstring>
#include <iterator>

#include "ticker/codes.h"

// "<WHITE>".."<CYAN>": TextColour 1..8 by position.
inline constexpr const char* ColourTagTable[8] = {"<WHITE>", "<RED>",    "<GREEN>",  "<BLUE>",
                                                  "<GREY>",  "<YELLOW>", "<PURPLE>", "<CYAN>"};
// The rule tags, "<H1>" first: a line that is one of them is drawn as a rule instead of text, the kind of
// rule its place in the table (1..RuleKindCount), how each is drawn RuleKindTable's (pages/page_view.h).
inline constexpr const char* RuleTagTable[] = {"<H1>", "<H2>", "<H3>",  "<H4>",  "<H5>",  "<H6>", "<H7>",
                                               "<H8>", "<H9>", "<H10>", "<H11>", "<H12>", "<H13>"};
constexpr int RuleKindCount = static_cast<int>(std::size(RuleTagTable));
// 1..RuleKindCount for a rule line, 0 for any other.
inline int RuleOf(const char* line) {
    if (line[0] != '<' || line[1] != 'H') return 0;
    for (int rule = 0; rule < RuleKindCount; ++rule)
        if (std::strcmp(line, RuleTagTable[rule]) == 0) return rule + 1;
    return 0;
}
