/*
 * Scrolls the loaded page by keyboard, places the scroll bar thumb and runs the blackout between
 * two pages. Keyboard scrolling comes down to ScrollStepUp and ScrollStepDown, which change
 * SubLineOffset and carry whole lines into TopLine; the page keys spread such steps over several
 * frames. StartPageSwitch only records the wanted page: repeated PageSwitchStep calls black out
 * the box, load the page and uncover it, while keyboard scrolling rests.
 */
#include "pages/scroll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "gfx/blend.h"
#include "gfx/layout.h"
#include "gfx/screen.h"
#include "pages/content.h"
#include "platform/system.h"

// 0 at rest, 1 while the black rows close in, 2 while they draw back.
int PageAnimState = 0;
int PageAnimExtent = 0;
int KeyMoveSteps = 0;
int KeyMoveStride = 0;
int PageKeyHeldTable[PageKeyCount] = {};
int CurrentPage = 1;
int ShownPage = 1;

namespace {

constexpr int StepPixels = 3;
constexpr int SwitchStep = 8;
constexpr int StepsPerLine = LinePitch / StepPixels;
constexpr int PageKeyLines = 30;
constexpr int KeyMoveFrames = 8;
// A held key acts again half a second after its press, then as often as a move takes, as a keyboard repeats.
constexpr int KeyRepeatDelay = 30;
constexpr int KeyRepeatEvery = KeyMoveFrames;

// What each page key does: moves towards the page's end (1) or its start (-1), by PageKeyLines or all the way.
struct PageKey {
    int virtualKey;
    int direction;
    bool allTheWay;
};
constexpr PageKey PageKeyTable[PageKeyCount] = {{platform::VkPageDown, 1, false},
                                                {platform::VkSpace, 1, false},
                                                {platform::VkPageUp, -1, false},
                                                {platform::VkHome, -1, true},
                                                {platform::VkEnd, 1, true}};
static_assert(PageKeyTable[PageKeyCount - 1].virtualKey != 0, "a row for every page key");

int LastTopLine() { return PageLineCount - PageWindow; }

}  // namespace

void ScrollStepUp() {
    if (TopLine > 0) SubLineOffset += StepPixels;
    // From offset 10 a step gives 13, which becomes 1 with TopLine one less, so the carry itself
    // moves no line on the screen.
    if (SubLineOffset > LinePitch) {
        SubLineOffset -= LinePitch;
        if (TopLine > 0) TopLine -= 1;
    }
}

void ScrollStepDown() {
    if (TopLine < LastTopLine()) SubLineOffset -= StepPixels;
    if (SubLineOffset < -LinePitch) {
        SubLineOffset += LinePitch;
        if (TopLine < LastTopLine()) TopLine += 1;
    }
}

void ClampTopLine() {
    if (TopLine < 0) TopLine = 0;
    if (TopLine > LastTopLine()) TopLine = LastTopLine();
}

void KeyboardScroll() {
    if (PageAnimState == 0 && platform::GetAsyncKeyState(platform::VkUp) != 0) ScrollStepUp();
    if (PageAnimState == 0 && platform::GetAsyncKeyState(platform::VkDown) != 0) ScrollStepDown();
}

namespace {

// The steps from here to the page key's goal, the page's end nearer than thirty lines counted as the goal
// (a step or two past an end do nothing, as the steps stop there), so every move takes its eight frames.
int KeyMove(const PageKey& key) {
    // The extra line makes up for a SubLineOffset part way through a line. Far from the end, Page
    // Down gives 30 * 4 = 120 steps.
    const int toEnd = key.direction > 0 ? LastTopLine() - TopLine + 1 : TopLine + 1;
    return key.direction * (key.allTheWay ? toEnd : std::min(PageKeyLines, toEnd)) * StepsPerLine;
}

}  // namespace

void KeyboardPageScroll() {
    const bool still = PageAnimState != 0 || PageLineCount <= PageWindow;
    for (int k = 0; k < PageKeyCount; ++k) {
        const auto state = static_cast<std::uint16_t>(platform::GetAsyncKeyState(PageKeyTable[k].virtualKey));
        const bool down = (state & 0x8000u) != 0;
        const bool pressed = (state & 1u) != 0;
        int& held = PageKeyHeldTable[k];
        // Counted during a page switch too, so a key held through it goes on repeating afterwards.
        held = down ? held + 1 : 0;
        // held is 1 in the frame of the press.
        const int sincePress = held - 1;
        // True when held is 31, 39, 47 and so on; a released key has sincePress -1 and fails the
        // first test.
        const bool repeat = sincePress >= KeyRepeatDelay && (sincePress - KeyRepeatDelay) % KeyRepeatEvery == 0;
        if (still || !(pressed || repeat)) continue;
        KeyMoveSteps = KeyMove(PageKeyTable[k]);
        // Rounded up so that the steps run out within eight frames: 120 steps go 15 a frame, 12 go
        // 2 a frame and take six.
        KeyMoveStride = (std::abs(KeyMoveSteps) + KeyMoveFrames - 1) / KeyMoveFrames;
    }
    if (still) KeyMoveSteps = 0;
    for (int n = 0; n < KeyMoveStride && KeyMoveSteps != 0; ++n) {
        if (KeyMoveSteps > 0) {
            ScrollStepDown();
            --KeyMoveSteps;
        } else {
            ScrollStepUp();
            ++KeyMoveSteps;
        }
    }
}

int ThumbOffset() {
    // Needs PageLineCount above PageWindow, or the divisor is not positive. With a last TopLine of
    // 197, each line moves the thumb 394 / 197 = 2 rows.
    const double ratio = static_cast<double>(ThumbTravel) / static_cast<double>(LastTopLine());
    return static_cast<int>(std::nearbyint(ratio * TopLine));
}

void DrawThumbBox(int alpha, const int (&rgb)[3]) {
    DrawBlendedBox(ThumbX, ThumbY + ThumbOffset(), ThumbWidth, ThumbHeight, alpha, rgb[0], rgb[1], rgb[2]);
}

void DrawScrollThumb() {
    if (PageLineCount > PageWindow) DrawThumbBox(ThumbAlpha, ThumbRgb);
}

void StartPageSwitch(int page) {
    CurrentPage = page;
    PageAnimState = 1;
    PageAnimExtent = 1;
}

void PageSwitchStep() {
    // Rows counted from the top have even offsets, those from the bottom odd ones (387, 385 and
    // on), so the two sets interleave and at extent 386 cover the whole box.
    for (int m = 0; 2 * m <= PageAnimExtent; ++m) {
        std::uint32_t* fromTop = &FrameBuffer[TextBoxX + (TextBoxY + 2 * m) * ScreenWidth];
        std::uint32_t* fromBottom = &FrameBuffer[TextBoxX + (TextBoxY + TextBoxHeight + 1 - 2 * m) * ScreenWidth];
        for (int x = 0; x <= TextBoxWidth; ++x) fromTop[x] = fromBottom[x] = 0;
    }
    // Tested before state 1, so the call that loads the page does not also shrink the extent, and
    // the next one paints the full 386.
    if (PageAnimState == 2) {
        PageAnimExtent -= SwitchStep;
        if (PageAnimExtent <= 0) PageAnimState = 0;
    }
    if (PageAnimState == 1) {
        PageAnimExtent += SwitchStep;
        if (PageAnimExtent > TextBoxHeight) {
            PageAnimState = 2;
            PageAnimExtent = TextBoxHeight;
            if (CurrentPage <= PageCount) LoadPage(CurrentPage);
            // Changes together with PageLines, as DrawPageView picks the line colours by
            // ShownPage.
            ShownPage = CurrentPage;
        }
    }
}

void ResetScrollState() {
    PageAnimState = 0;
    PageAnimExtent = 0;
    CurrentPage = 1;
    ShownPage = 1;
    KeyMoveSteps = 0;
    KeyMoveStride = 0;
    std::fill(std::begin(PageKeyHeldTable), std::end(PageKeyHeldTable), 0);
}
