// The issue as UTF-8 text and as one HTML page, from the tables the program holds once it has started.
// Both load pages and draw with the page view, so they change its state.
#pragma once

#include <string>

#include "editor/export/html.h"

// Lines 1 to the one before "<END>", each ending in a line feed: text as Unicode, colour tags as the empty
// lines they show as, rules as 80 box characters, single for the thin rules and double for the bars.
std::string PageText(int page);
// One self-contained page: every page a section under its name, lines in their colours, rules drawn in
// theirs as the page view draws them.
std::string IssueHtml();
