// The text as tools/pagec generates it from assets/issue, in code page 437.
#pragma once

#include "gfx/layout.h"

struct PageSource {
    const char* const* lines;  // lines 0 to the page's "<END>" line
    int count;
};

// Pages 1..PageCount; slot 0 is empty.
extern const PageSource PageSourceTable[PageCount + 1];
// The ticker text in the parts InitContent appends one after another.
extern const char* const TickerPartTable[];
extern const int TickerPartCount;
// The page names the status window and the buttons show; slot 0 is empty.
extern const char* const PageNameSourceTable[PageCount + 1];
// The titles and composers of tunes 1..TuneCount; slot 0 is empty.
extern const char* const TuneTitleSourceTable[TuneCount + 1];
extern const char* const TuneComposerSourceTable[TuneCount + 1];
