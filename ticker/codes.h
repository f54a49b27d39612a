// The ticker's colour codes, shared by the program and by the tools that compile and export an issue.
#pragma once

// "{W}".."{C}": TextColour 1..8 by position.
inline constexpr const char* TickerCodeTable[8] = {"{W}", "{R}", "{G}", "{B}", "{D}", "{Y}", "{P}", "{C}"};
