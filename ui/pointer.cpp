/*
 * Turns the mouse's position, button and wheel into hover glow, clicks and scrolling, once a frame
 * through HandlePointer. It latches the position, lets UpdateHotspots mark what lies under it,
 * then works out text pushing, the slider and the arrows, draws the thumb and pointer, and last
 * handles clicks and the wheel. The steps share PointerState, the latched position and TopLine,
 * and later ones rely on the hovered flags set earlier, so their order matters.
 */
#include "ui/pointer.h"

#include <algorithm>
#include <cmath>

#include "gfx/blend.h"
#include "gfx/cursor.h"
#include "gfx/layout.h"
#include "music/tunes.h"
#include "pages/content.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "platform/framebuffer_window.h"

HotspotColumns HotspotTable = {};
int PointerState = 1;
int LatchedX = 0;
int LatchedY = 0;
int SliderDrag = 0;
int SliderGlow = 0;
std::uint32_t LastWheelValue = 0;
int ExitRequested = 0;

namespace {

// The sprite of each PointerState.
constexpr CursorSprite PointerSpriteTable[4] = {ArrowSprite, TextScrollSprite, ActiveArrowSprite, ScrollAnchorSprite};

bool InTextArea(int x, int y) {
    return x >= TextBoxX && x <= TextBoxX + TextBoxWidth && y >= TextBoxY && y <= TextBoxY + TextBoxHeight;
}

// The edges are outside the zone here, while InTextArea counts its own as inside.
bool InSliderZone(int x, int y) { return x > SliderLeft && x < SliderRight && y > SliderTop && y < SliderBottom; }

// In the default rounding mode halves go to the even number: 0.5 gives 0 and 1.5 gives 2.
int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

// A wheel step moves the text by whole lines.
constexpr unsigned WheelStepLines = platform::WheelStepRows / LinePitch;
static_assert(WheelStepLines * LinePitch == platform::WheelStepRows, "a wheel step is whole lines");

// Each frame a glow loses 2 and a hovered one gains 15, so it climbs by 13 up to FullGlow and then
// fades slowly. The boxes are drawn in a second pass, after every glow is settled.
void UpdateHotspots() {
    SliderGlow = SliderGlow > 0 ? std::max(SliderGlow - 5, 0) : SliderGlow;
    for (int i = 1; i <= HotspotCount; ++i) {
        HotspotTable.hovered[i] = 0;
        if (HotspotTable.glow[i] > 0) HotspotTable.glow[i] = std::max(HotspotTable.glow[i] - 2, 0);
        if (LatchedX >= HotspotTable.x[i] && LatchedX <= HotspotTable.x[i] + HotspotTable.width[i] &&
            LatchedY >= HotspotTable.y[i] && LatchedY <= HotspotTable.y[i] + HotspotTable.height[i]) {
            HotspotTable.hovered[i] = 1;
            HotspotTable.glow[i] = std::min(HotspotTable.glow[i] + 15, FullGlow);
            PointerState = 2;
        }
    }
    for (int i = 1; i <= HotspotCount; ++i)
        if (HotspotTable.glow[i] > 0)
            DrawBlendedBox(HotspotTable.x[i], HotspotTable.y[i], HotspotTable.width[i], HotspotTable.height[i],
                           HotspotTable.glow[i], HotspotTable.red[i], HotspotTable.green[i], HotspotTable.blue[i]);
}

// State 3 makes the next HandlePointer keep the latched position while the button is down, so the
// distance is measured from where the push began. It sets a speed in lines per frame: 120 rows
// below gives 2 lines down each frame, and up to 25 rows either way gives none.
void PushScroll(int nowX, int nowY) {
    PointerState = 3;
    DrawScrollPointer(nowX, nowY);
    TopLine -= Nearest((LatchedY - nowY) / 50.0);
    if (TopLine < 0) {
        TopLine = 0;
        SubLineOffset = 0;
    }
    if (TopLine > PageLineCount - PageWindow) {
        TopLine = PageLineCount - PageWindow;
        SubLineOffset = 0;
    }
}

// Called on every frame the button is down, not once a press. The page test keeps a held button
// from starting the same switch again.
void Clicks() {
    for (int page = 1; page <= PageCount; ++page)
        if (HotspotTable.hovered[PageButton(page)] != 0 && page != CurrentPage && PageAnimState == 0)
            StartPageSwitch(page);
    if (HotspotTable.hovered[MuteTab] != 0) MuteClick();
    if (HotspotTable.hovered[ExitTab] != 0) ExitRequested = 1;
    for (int n = 1; n <= TuneCount; ++n)
        if (HotspotTable.hovered[FirstTuneTab + n - 1] != 0) TuneTabClick(n);
}

// Turning away from the user makes the counter larger and moves towards the start of the page; the
// unsigned wrap makes either branch move the right way.
void Wheel() {
    const std::uint32_t w = static_cast<std::uint32_t>(platform::WheelCounter());
    const auto consume = [w] {
        // From 10 to 12 the text moves back two steps; from 12 to 11 the difference wraps to -1,
        // so it moves one step on.
        TopLine = static_cast<int>(static_cast<std::uint32_t>(TopLine) - WheelStepLines * (w - LastWheelValue));
        ClampTopLine();
        LastWheelValue = w;
    };
    if (PageLineCount > PageWindow && w > LastWheelValue) consume();
    if (w < LastWheelValue) consume();
}

}  // namespace

void LoadHotspotRows() {
    for (int i = 1; i <= HotspotCount; ++i) {
        const HotspotRow& row = HotspotRowTable[i - 1];
        HotspotTable.x[i] = row.x;
        HotspotTable.y[i] = row.y;
        HotspotTable.width[i] = row.width;
        HotspotTable.height[i] = row.height;
        HotspotTable.red[i] = row.red;
        HotspotTable.green[i] = row.green;
        HotspotTable.blue[i] = row.blue;
        // Every control starts lit and fades over the first frames unless the pointer is on it.
        HotspotTable.glow[i] = FullGlow;
    }
}

void DrawPointer(int x, int y) {
    if (PointerState >= 0 && PointerState <= 3) DrawSprite(PointerSpriteTable[PointerState], x, y);
}

void HandlePointer() {
    const int nowX = platform::MouseX();
    const int nowY = platform::MouseY();
    const bool down = platform::MouseLeftButton() != 0;
    // PointerState still holds last frame's value here, so this test must come before the reset
    // below.
    if (PointerState != 3 || !down) {
        LatchedX = nowX;
        LatchedY = nowY;
    }
    PointerState = 0;
    // During a slider drag the hotspots are neither tested nor drawn, and the hovered flags keep
    // their last values.
    if (SliderDrag == 0) {
        UpdateHotspots();
        if (PageLineCount > PageWindow && PageAnimState == 0 && InTextArea(LatchedX, LatchedY)) PointerState = 1;
        if (PointerState == 1 && down) PushScroll(nowX, nowY);
    }
    if (!down) SliderDrag = 0;
    // A drag goes on when the pointer leaves the zone and ends only with the button, which is why
    // the release is handled just above.
    if ((PageLineCount > PageWindow && PageAnimState == 0 && InSliderZone(LatchedX, LatchedY)) || SliderDrag == 1) {
        SliderGlow = std::min(SliderGlow + 10, FullGlow);
        PointerState = 2;
        if (down) {
            SliderDrag = 1;
            SubLineOffset = 0;
            const double lineRatio = static_cast<double>(PageLineCount - PageWindow) / ThumbTravel;
            TopLine = Nearest((LatchedY - ThumbY) * lineRatio);
            ClampTopLine();
        }
    }
    if (HotspotTable.hovered[ArrowDown] != 0 && down) ScrollStepDown();
    if (HotspotTable.hovered[ArrowUp] != 0 && down) ScrollStepUp();
    if (PageLineCount > PageWindow) DrawThumbBox(SliderGlow, SliderHighlightRgb);
    DrawPointer(LatchedX, LatchedY);
    if (down) Clicks();
    TickTuneCooldown();
    Wheel();
    // Comes last, so a page that fits its window ends the frame at its top whatever the steps
    // above did.
    if (PageLineCount <= PageWindow) {
        TopLine = 0;
        SubLineOffset = 0;
    }
}

void ResetPointerState() {
    HotspotTable = {};
    PointerState = 1;
    LatchedX = 0;
    LatchedY = 0;
    SliderDrag = 0;
    SliderGlow = 0;
    LastWheelValue = 0;
    ExitRequested = 0;
}
