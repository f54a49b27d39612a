#include "ui/status.h"

#include <cstdio>
#include <cstring>

#include "app/driver.h"
#include "gfx/blend.h"
#include "gfx/font.h"
#include "gfx/layout.h"
#include "gfx/screen.h"
#include "music/tunes.h"
#include "platform/system.h"
#include "ui/pointer.h"

namespace {

constexpr int LabelTint = 10;
constexpr int ValueTint = 9;

void StatusLine(int y, const char* text, int tint) {
    DrawText(StatusLeft, y, text, StatusLeft, StatusRight, StatusTop, StatusBottom, tint);
}

void Mark(int hotspot, const int (&rgb)[3]) {
    DrawBlendedBox(HotspotTable.x[hotspot], HotspotTable.y[hotspot], HotspotTable.width[hotspot],
                   HotspotTable.height[hotspot], MarkAlpha, rgb[0], rgb[1], rgb[2]);
}

// Everything the window shows; two equal ones draw the same pixels.
struct StatusText {
    const char* page = nullptr;
    int mute = 0;
    const char* title = nullptr;
    const char* composer = nullptr;
    char time[40] = {};

    bool operator==(const StatusText& other) const {
        return page == other.page && mute == other.mute && title == other.title && composer == other.composer &&
               std::strcmp(time, other.time) == 0;
    }
};

StatusText CurrentStatus() {
    StatusText text;
    text.page = PageNameTable[CurrentPage];
    text.mute = MuteState;
    if (MuteState != 1) {
        text.title = TuneTable[CurrentTune].title;
        text.composer = TuneTable[CurrentTune].composer;
    }
    const platform::TimeOfDay now = platform::LocalTimeOfDay();
    std::snprintf(text.time, sizeof text.time, "SYSTEM TIME: %02d:%02d:%02d", now.hour, now.minute, now.second);
    return text;
}

void DrawStatus(const StatusText& text) {
    StatusLine(61, "VIEWING:", LabelTint);
    StatusLine(74, text.page, ValueTint);
    StatusLine(87, "MODULE PLAYING:", LabelTint);
    if (text.mute == 1) {
        StatusLine(101, "Sound is switched off.", ValueTint);
    } else {
        StatusLine(101, text.title, ValueTint);
        StatusLine(114, "COMPOSED BY:", LabelTint);
        StatusLine(127, text.composer, ValueTint);
    }
    StatusLine(141, text.time, LabelTint);
}

// What the main frame's status window has kept on screen.
StatusText Kept;

}  // namespace

void DrawStatusWindow() { DrawStatus(CurrentStatus()); }

void RefreshStatusWindow() {
    const StatusText text = CurrentStatus();
    if (!IncrementalDrawing) {
        DrawStatus(text);
        return;
    }
    const bool same = text == Kept;
    if (same && !RestoredWithin(StatusTop, StatusBottom, StatusLeft, StatusRight)) return;
    BeginKeptDrawing();
    if (!same) ReleaseKept(StatusTop, StatusBottom, StatusLeft, StatusRight);
    // Drawn again over whatever of it is still there: its see-through glyphs come out the same.
    DrawStatus(text);
    EndKeptDrawing();
    Kept = text;
}

void DrawSelectionMarks() {
    for (int page = 1; page <= 10; ++page)
        if (CurrentPage == page) Mark(page, PageMarkRgb);
    if (MuteState == 1) Mark(MuteTab, MuteMarkRgb);
    if (CurrentPage == 11) Mark(InterviewButton, ButtonMarkRgb);
    if (CurrentPage == 12) Mark(HelpButton, ButtonMarkRgb);
    for (int tune = 1; tune <= 4; ++tune)
        if (CurrentTune == tune) Mark(FirstTuneTab + tune - 1, TuneMarkRgb);
}
