#include "pages/scroll.h"

#include <cmath>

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
int CurrentPage = 1;
int ShownPage = 1;

namespace {

constexpr int StepPixels = 3;
constexpr int SwitchStep = 8;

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

int ThumbOffset() {
    const double ratio = static_cast<double>(ThumbTravel) / static_cast<double>(LastTopLine());
    return static_cast<int>(std::nearbyint(ratio * TopLine));
}

void DrawThumbBox(int alpha, int red, int green, int blue) {
    DrawBlendedBox(ThumbX, ThumbY + ThumbOffset(), ThumbWidth, ThumbHeight, alpha, red, green, blue);
}

void DrawScrollThumb() {
    if (PageLineCount > PageWindow) DrawThumbBox(70, 250, 100, 100);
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
}
