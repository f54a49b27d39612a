// The scroll text along the bottom strip.
#pragma once

constexpr int ScrollTextCapacity = 16384;

// The ticker text with its colour codes: 101 blanks, then the text. Zero-terminated.
extern char ScrollText[ScrollTextCapacity + 1];
extern int ScrollTextLength;

void SetScrollText(const char* text);
// Appends as much of text as fits.
void AppendScrollText(const char* text);
void ResetTickerState();
