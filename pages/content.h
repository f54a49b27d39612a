// The content table of all the pages with its per-line colours, the loaded page and where it is viewed.
#pragma once

#include <cstdint>

#include "gfx/layout.h"

constexpr int ContentLines = 5001;
// Pages 1..PageCount; column 0 is never filled.
constexpr int PageColumns = PageCount + 1;

// Line i of page p at [i][p], lines 0 to the page's "<END>"; every other cell is the empty string.
extern const char* ContentTable[ContentLines][PageColumns];
// TextColour 1..8 of each line from 1 to the line before "<END>"; 0 elsewhere.
extern std::uint8_t LineColourTable[ContentLines][PageColumns];
// The loaded page: a copy of its column of ContentTable.
extern const char* PageLines[ContentLines];
// Index of the loaded page's "<END>" line.
extern int PageLineCount;
// Page lines stand 12 pixels apart.
constexpr int LinePitch = 12;
// Where the loaded page is viewed: loading puts it at the top, the scrolling moves it. TopLine is the index
// in PageLines of the first line the page view visits, just above the text box.
extern int TopLine;
// Pixel offset of every page line, -12..12; a smooth step moves it by 3 and carries into TopLine.
extern int SubLineOffset;
// The page names at 1..PageCount, shown by the status window; slot 0 is empty.
extern const char* PageNameTable[PageColumns];

// Lines 0 to "<END>" of each page into its column of the content table.
void LoadContentTable();
// Turns each colour tag line into an empty line and records every line's colour.
void ColourTagPass();
// Copies page 1..PageCount into PageLines, finds its end and puts the view at the top.
void LoadPage(int page);
void ResetContentState();
