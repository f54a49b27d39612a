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
#include "pages/page_view.h"
#include "platform/system.h"

int TopLine = 1;
int SubLineOffset = 1;
int PageAnimState = 0;
int PageAnimExtent = 0;
int KeyMoveSteps = 0;
int KeyMoveStride = 0;
int PageKeyHeldTable[5] = {};
int CurrentPage = 1;
int ShownPage = 1;

namespace {

constexpr int StepPixels = 3;
constexpr int SwitchStep = 8;
constexpr int StepsPerLine = 12 / StepPixels;
constexpr int PageKeyLines = 30;
constexpr int KeyMoveFrames = 8;
// A held key acts again after half a second, then as often as a move takes, as a keyboard repeats.
constexpr int KeyRepeatDelay = 30;
constexpr int KeyRepeatEvery = KeyMoveFrames;
constexpr int PageKeyTable[5] = {platform::VkPageDown, platform::VkSpace, platform::VkPageUp, platform::VkHome,
                                 platform::VkEnd};

int LastTopLine() { return PageLineCount - PageWindow; }

}  // namespace

void ScrollStepUp() {
    if (TopLine > 0) SubLineOffset += StepPixels;
    if (SubLineOffset > 12) {
        SubLineOffset -= 12;
        if (TopLine > 0) TopLine -= 1;
    }
}

void ScrollStepDown() {
    if (TopLine < LastTopLine()) SubLineOffset -= StepPixels;
    if (SubLineOffset < -12) {
        SubLineOffset += 12;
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
int KeyMove(int key) {
    const int up = TopLine + 1;
    const int down = LastTopLine() - TopLine + 1;
    switch (key) {
        case platform::VkPageUp: return -std::min(PageKeyLines, up) * StepsPerLine;
        case platform::VkHome: return -up * StepsPerLine;
        case platform::VkEnd: return down * StepsPerLine;
        default: return std::min(PageKeyLines, down) * StepsPerLine;
    }
}

}  // namespace

void KeyboardPageScroll() {
    const bool still = PageAnimState != 0 || PageLineCount <= PageWindow;
    for (int k = 0; k < 5; ++k) {
        const auto state = static_cast<std::uint16_t>(platform::GetAsyncKeyState(PageKeyTable[k]));
        const bool down = (state & 0x8000u) != 0;
        const bool pressed = (state & 1u) != 0;
        int& held = PageKeyHeldTable[k];
        held = down ? held + 1 : 0;
        const bool repeat = held > KeyRepeatDelay && (held - KeyRepeatDelay) % KeyRepeatEvery == 0;
        if (still || !(pressed || repeat)) continue;
        KeyMoveSteps = KeyMove(PageKeyTable[k]);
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
    const double ratio = static_cast<double>(ThumbTravel) / static_cast<double>(LastTopLine());
    return static_cast<int>(std::nearbyint(ratio * TopLine));
}

void DrawThumbBox(int alpha, int red, int green, int blue) {
    DrawBlendedBox(ThumbX, ThumbY + ThumbOffset(), ThumbWidth, ThumbHeight, alpha, red, green, blue);
}

void DrawScrollThumb() {
    if (PageLineCount > PageWindow) DrawThumbBox(ThumbAlpha, ThumbRgb[0], ThumbRgb[1], ThumbRgb[2]);
}

void StartPageSwitch(int page) {
    CurrentPage = page;
    PageAnimState = 1;
    PageAnimExtent = 1;
}

void PageSwitchStep() {
    for (int m = 0; 2 * m <= PageAnimExtent; ++m) {
        std::uint32_t* fromTop = &FrameBuffer[TextBoxX + (TextBoxY + 2 * m) * ScreenWidth];
        std::uint32_t* fromBottom = &FrameBuffer[TextBoxX + (TextBoxY + TextBoxHeight + 1 - 2 * m) * ScreenWidth];
        for (int x = 0; x <= TextBoxWidth; ++x) fromTop[x] = fromBottom[x] = 0;
    }
    if (PageAnimState == 2) {
        PageAnimExtent -= SwitchStep;
        if (PageAnimExtent <= 0) PageAnimState = 0;
    }
    if (PageAnimState == 1) {
        PageAnimExtent += SwitchStep;
        if (PageAnimExtent > TextBoxHeight) {
            PageAnimState = 2;
            PageAnimExtent = TextBoxHeight;
            if (CurrentPage <= 12) LoadPage(CurrentPage);
            ShownPage = CurrentPage;
        }
    }
}

void ResetScrollState() {
    TopLine = 1;
    SubLineOffset = 1;
    PageAnimState = 0;
    PageAnimExtent = 0;
    CurrentPage = 1;
    ShownPage = 1;
    KeyMoveSteps = 0;
    KeyMoveStride = 0;
    std::fill(std::begin(PageKeyHeldTable), std::end(PageKeyHeldTable), 0);
}
