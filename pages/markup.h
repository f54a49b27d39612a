// The whole-line tags of the page text and the colour codes of the ticker, shared by the program and by
// the compiler that checks an issue, so the two can never disagree.
#pragma once

// "<WHITE>".."<CYAN>": TextColour 1..8 by position.
inline constexpr const char* ColourTagTable[8] = {"<WHITE>", "<RED>",    "<GREEN>",  "<BLUE>",
                                                  "<GREY>",  "<YELLOW>", "<PURPLE>", "<CYAN>"};
// "{W}".."{C}": TextColour 1..8 by position.
inline constexpr const char* TickerCodeTable[8] = {"{W}", "{R}", "{G}", "{B}", "{D}", "{Y}", "{P}", "{C}"};
