/*
 * Scrolls a line of text with embedded colour codes one pixel left per update. UpdateTicker cuts
 * the visible window out of ScrollText, has DrawTickerText draw it, then steps TickerShift and,
 * when a cell has passed, TickerPos. TickerColour carries the colour from one window to the next,
 * while TickerDrawColour changes within a single drawing.
 */
#include "ticker/ticker.h"

#include <algorithm>
#include <cstring>

#include "gfx/font.h"
#include "gfx/layout.h"
#include "ticker/codes.h"

char ScrollText[ScrollTextCapacity + 1];
int ScrollTextLength = 0;
int TickerPos = 0;
int TickerShift = 0;
int TickerColour = 1;
int TickerDrawColour = 1;

namespace {

constexpr int WindowCharacters = 97;

// The colour 1..8 of the code at text, or 0; at least three characters must be there.
int CodeColour(const char* text) {
    for (int code = 0; code < 8; ++code)
        if (std::strncmp(text, TickerCodeTable[code], 3) == 0) return code + 1;
    return 0;
}

}  // namespace

void SetScrollText(const char* text) {
    ScrollTextLength = 0;
    ScrollText[0] = '\0';
    AppendScrollText(text);
}

// Text beyond the capacity is cut off; the array's extra element holds the terminator.
void AppendScrollText(const char* text) {
    while (*text != '\0' && ScrollTextLength < ScrollTextCapacity) ScrollText[ScrollTextLength++] = *text++;
    ScrollText[ScrollTextLength] = '\0';
}

void UpdateTicker() {
    // Drawing leaves this at the last code met, so it restarts from the window's own colour.
    TickerDrawColour = TickerColour;
    char window[WindowCharacters + 1] = {};
    if (TickerPos > 0) std::strncpy(window, ScrollText + TickerPos - 1, WindowCharacters);
    DrawTickerText(TickerShift, TickerY, window, TickerLeft, TickerRight, 0, 600);
    if (--TickerShift >= 0) return;
    // CodeColour needs three characters. The code must be noted now, because the next window
    // starts past its brace.
    if (TickerPos > 0 && ScrollTextLength - TickerPos + 1 >= 3) {
        const int colour = CodeColour(ScrollText + TickerPos - 1);
        if (colour != 0) TickerColour = colour;
    }
    if (++TickerPos > ScrollTextLength) TickerPos = 0;
    // From -1 this gives 7, so a character takes eight updates, 7 down to 0.
    TickerShift += TickerAdvance;
}

void DrawTickerText(int x, int y, const char* text, int clipLeft, int clipRight, int clipTop, int clipBottom) {
    const int n = static_cast<int>(std::strlen(text));
    int skip = 0;
    for (int i = 0; i < n; ++i, x += TickerAdvance) {
        // The three-character tests look at positions i..i + 2 (1-based i + 1 .. i + 3).
        if (i + 1 <= n - 3) {
            const int colour = CodeColour(text + i);
            if (colour != 0) TickerDrawColour = colour;
        }
        // Hidden characters still advance x, leaving three empty cells.
        if (text[i] == '{' && i + 2 < n && text[i + 2] == '}') skip = 3;
        if (skip <= 0) {
            // A code below the font's first draws its first glyph, the blank.
            const int code = std::max(static_cast<int>(static_cast<unsigned char>(text[i])), FirstGlyphCode);
            DrawGlyph(x, y, GlyphColumn(code), clipLeft, clipRight, clipTop, clipBottom, TickerDrawColour);
        }
        if (skip > 0) --skip;
    }
}

void ResetTickerState() {
    SetScrollText("");
    TickerPos = 0;
    TickerShift = 0;
    TickerColour = 1;
    TickerDrawColour = 1;
}
