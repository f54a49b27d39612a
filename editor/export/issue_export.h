// The issue as UTF-8 text and as one HTML page, from the tables the program holds once it has started.
// Both load pages and draw with the page view, so they change its state.
#pragma once

#include <string>
#include <vector>

#include "editor/export/html.h"

// Lines 1 to the one before "<END>", each ending in a line feed: text as Unicode, colour tags as the empty
// lines they show as, rules as 80 box characters, single for the thin rules and double for the bars.
std::string PageText(int page);
// One self-contained page: every page a section under its name, lines in their colours, rules drawn in
// theirs as the page view draws them, and the ticker in its colours.
std::string IssueHtml();

// The cells of a row of the ticker as the export and the proof sheets set it.
constexpr int TickerRowCells = 80;
// The ticker's text after its lead-in, as rows of at most TickerRowCells cells broken at spaces, each with the colour
// in force where it starts. A colour code, hidden, keeps its three cells, as on the screen.
struct TickerRow {
    std::string text;  // code page 437, colour codes in it
    int colour;        // TextColour
};
std::vector<TickerRow> TickerRows();
// The ticker as UTF-8 text for reading: its colour codes left out, its lines at most 80 characters.
std::string TickerText();
