// Moving the page view (smooth steps, the keys, the scroll bar thumb) and the page switch.
#pragma once

// 0 idle, 1 closing over the old page, 2 opening over the new one.
extern int PageAnimState;
// How many pixel rows the black line pattern reaches in from each edge of the box.
extern int PageAnimExtent;
// The page the reader chose, 1..PageCount; changes at the click, before the switch has loaded it.
extern int CurrentPage;
// The page whose lines are in PageLines; differs from CurrentPage only while a switch closes.
extern int ShownPage;

// Lines in the page window: a page scrolls only when it is longer.
constexpr int PageWindow = 33;
// One smooth 3-pixel step; the page window is 33 lines, so a page scrolls only above 33 lines.
void ScrollStepUp();
void ScrollStepDown();
// Holds TopLine within 0..PageLineCount - 33, in that order; SubLineOffset is not touched.
void ClampTopLine();
// Up and Down, one step a frame while held, nothing during a switch.
void KeyboardScroll();
// Scroll-model steps still to go from a page key, below 0 up and above 0 down, and how many a frame.
extern int KeyMoveSteps;
extern int KeyMoveStride;
// Page Down, Space, Page Up, Home and End.
constexpr int PageKeyCount = 5;
// Frames each page key has been held, 1 in the frame of its press.
extern int PageKeyHeldTable[PageKeyCount];
// Page Down and Space 30 lines down, Page Up 30 up, Home to the top, End to the last position: each a
// smooth move of about 8 frames in steps of the scroll model, repeated while the key is held. Nothing
// during a switch or on a page that does not scroll.
void KeyboardPageScroll();
// The thumb's distance below row 126 for the current TopLine, halves to even; pages above 33 lines only.
int ThumbOffset();
// A box over the thumb for the current TopLine, in the given weight and colour; pages above 33 lines only.
void DrawThumbBox(int alpha, const int (&rgb)[3]);
// The thumb's base layer, on pages of more than 33 lines.
void DrawScrollThumb();
void StartPageSwitch(int page);
// One frame of the switch: the pattern, then the step; the new page loads when the box is covered.
void PageSwitchStep();
void ResetScrollState();
