// Draws the visible lines of the loaded page into the text box: text in its colours, and rules.
#pragma once

#include <cstdint>

#include "gfx/layout.h"

// Rules span the box but for its first and last column.
constexpr int RuleLeft = TextBoxX + 1;
constexpr int RuleWidth = TextBoxWidth - 1;

// Grows by 14 every main-loop frame and wraps; moves the rainbow rule 14 pixels left a frame.
extern std::int32_t RainbowPhase;

// Visits lines from firstLine, the first 12 pixels above the box moved by SubLineOffset, while they are
// above row 567 and before PageLineCount. Lines "<H1>".."<H13>" are rules, the rest text.
void DrawPageView(int firstLine);
void ResetPageViewState();
