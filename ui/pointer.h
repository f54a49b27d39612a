// The pointer's state for the frame.
#pragma once

// 0 free, 1 over the text of a scrollable page, 2 over a control or the slider, 3 push scrolling; chooses
// the pointer sprite.
extern int PointerState;

void ResetPointerState();
