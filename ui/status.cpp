#include "ui/status.h"

#include <cstdio>

#include "app/driver.h"
#include "gfx/blend.h"
#include "gfx/font.h"
#include "music/tunes.h"
#include "platform/system.h"
#include "ui/pointer.h"

namespace {

constexpr int PanelLeft = 266;
constexpr int PanelRight = 511;
constexpr int PanelTop = 61;
constexpr int PanelBottom = 150;
constexpr int LabelTint = 10;
constexpr int ValueTint = 9;
constexpr int MarkAlpha = 100;

void StatusLine(int y, const char* text, int tint) { DrawText(PanelLeft, y, text, PanelLeft, PanelRight, PanelTop, PanelBottom, tint); }

void Mark(int hotspot, int red, int green, int blue) {
    DrawBlendedBox(HotspotTable.x[hotspot], HotspotTable.y[hotspot], HotspotTable.width[hotspot],
                   HotspotTable.height[hotspot], MarkAlpha, red, green, blue);
}

}  // namespace

void DrawStatusWindow() {
    StatusLine(61, "VIEWING:", LabelTint);
    StatusLine(74, PageNameTable[CurrentPage], ValueTint);
    StatusLine(87, "MODULE PLAYING:", LabelTint);
    if (MuteState == 1) {
        StatusLine(101, "Sound is switched off.", ValueTint);
    } else {
        StatusLine(101, TuneTable[CurrentTune].title, ValueTint);
        StatusLine(114, "COMPOSED BY:", LabelTint);
        StatusLine(127, TuneTable[CurrentTune].composer, ValueTint);
    }
    const platform::TimeOfDay now = platform::LocalTimeOfDay();
    char line[40];
    std::snprintf(line, sizeof line, "SYSTEM TIME: %02d:%02d:%02d", now.hour, now.minute, now.second);
    StatusLine(141, line, LabelTint);
}

void DrawSelectionMarks() {
    for (int page = 1; page <= 10; ++page)
        if (CurrentPage == page) Mark(page, 120, 40, 40);
    if (MuteState == 1) Mark(11, 190, 60, 60);
    if (CurrentPage == 11) Mark(19, 190, 60, 60);
    if (CurrentPage == 12) Mark(20, 190, 60, 60);
    for (int tune = 1; tune <= 4; ++tune)
        if (CurrentTune == tune) Mark(tune + 14, 170, 60, 60);
}
