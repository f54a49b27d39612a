// The scroll text along the bottom strip: one pixel a frame right to left, with colour codes.
#pragma once

constexpr int ScrollTextCapacity = 16384;
// The blanks before the text, so that it enters from the right edge of the strip.
constexpr int ScrollTextLeadIn = 101;
// The ticker's cells stand this many pixels apart, one column closer than the font's glyphs.
constexpr int TickerAdvance = 8;

// The ticker text with its colour codes: 101 blanks, then the text. Zero-terminated.
extern char ScrollText[ScrollTextCapacity + 1];
extern int ScrollTextLength;
// 1-based index in ScrollText of the window's first character; 0 before the start (an empty window).
extern int TickerPos;
// Screen x of the window's first character cell, 0..7.
extern int TickerShift;
// The colour in force at the window's first character, and the one used while a window is drawn.
extern int TickerColour;
extern int TickerDrawColour;

void SetScrollText(const char* text);
// Appends as much of text as fits.
void AppendScrollText(const char* text);
// Draws the window of 97 characters and moves the text one pixel left.
void UpdateTicker();
// Draws text at an 8-pixel advance in TickerDrawColour, which its colour codes change; a code and any other
// brace triple are hidden; codes below 32 draw blank cells.
void DrawTickerText(int x, int y, const char* text, int clipLeft, int clipRight, int clipTop, int clipBottom);
void ResetTickerState();
