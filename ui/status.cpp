/*
 * Renders the current page, tune and mute state as text lines and as translucent boxes over the
 * matching controls. Both public functions read the same globals and assign none of them, so text
 * and marks agree as long as that state stays unchanged between the two calls.
 */
#include "ui/status.h"

#include <cstdio>

#include "gfx/blend.h"
#include "gfx/font.h"
#include "gfx/layout.h"
#include "gfx/screen.h"
#include "music/tunes.h"
#include "pages/content.h"
#include "pages/scroll.h"
#include "platform/system.h"
#include "ui/pointer.h"

namespace {

void StatusLine(int y, const char* text, int tint) {
    DrawText(StatusLeft, y, text, StatusLeft, StatusRight, StatusTop, StatusBottom, tint);
}

// Taking the array by reference makes a colour without exactly three components fail to compile.
void Mark(int hotspot, const int (&rgb)[3]) {
    DrawBlendedBox(HotspotTable.x[hotspot], HotspotTable.y[hotspot], HotspotTable.width[hotspot],
                   HotspotTable.height[hotspot], MarkAlpha, rgb[0], rgb[1], rgb[2]);
}

}  // namespace

void DrawStatusWindow() {
    StatusLine(StatusLineRowTable[0], "VIEWING:", StatusLabelTint);
    StatusLine(StatusLineRowTable[1], PageNameTable[CurrentPage], StatusValueTint);
    StatusLine(StatusLineRowTable[2], "MODULE PLAYING:", StatusLabelTint);
    // Mute wins over an unplayable tune, and either notice leaves rows 4 and 5 undrawn.
    if (MuteState == 1) {
        StatusLine(StatusLineRowTable[3], "Sound is switched off.", StatusValueTint);
    } else if (TuneUnheard) {
        StatusLine(StatusLineRowTable[3], "This tune cannot be played.", StatusValueTint);
    } else {
        StatusLine(StatusLineRowTable[3], TuneTable[CurrentTune].title, StatusValueTint);
        StatusLine(StatusLineRowTable[4], "COMPOSED BY:", StatusLabelTint);
        StatusLine(StatusLineRowTable[5], TuneTable[CurrentTune].composer, StatusValueTint);
    }
    const platform::TimeOfDay now = platform::LocalTimeOfDay();
    char time[40];
    // A two-digit time such as 12:34:56 gives 21 characters plus the terminator, well within the
    // buffer.
    std::snprintf(time, sizeof time, "SYSTEM TIME: %02d:%02d:%02d", now.hour, now.minute, now.second);
    StatusLine(StatusLineRowTable[6], time, StatusLabelTint);
}

// No two marked controls overlap, so the order of the marks does not show.
void DrawSelectionMarks() {
    // A CurrentPage outside 1..PageCount gets no mark.
    for (int page = 1; page <= PageCount; ++page)
        if (CurrentPage == page) Mark(PageButton(page), page <= ListedPages ? PageMarkRgb : ButtonMarkRgb);
    if (MuteState == 1) Mark(MuteTab, MuteMarkRgb);
    // Tunes count from 1, so tune 3 marks FirstTuneTab + 2; muting does not remove this mark.
    for (int tune = 1; tune <= TuneCount; ++tune)
        if (CurrentTune == tune) Mark(FirstTuneTab + tune - 1, TuneMarkRgb);
}
