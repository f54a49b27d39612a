// The clickable areas of the interface and all pointer handling: glow, clicks, push scrolling, the
// scroll slider, the arrows and the wheel.
#pragma once

#include <cstdint>

#include "gfx/layout.h"

// Nine parallel columns indexed by hotspot id 1..HotspotCount; index 0 holds none. A rectangle covers columns
// x..x + width and rows y..y + height, both inclusive.
struct HotspotColumns {
    int x[HotspotCount + 1];
    int y[HotspotCount + 1];
    int width[HotspotCount + 1];
    int height[HotspotCount + 1];
    int glow[HotspotCount + 1];  // blend weight of the highlight, 0..125
    int red[HotspotCount + 1];
    int green[HotspotCount + 1];
    int blue[HotspotCount + 1];
    int hovered[HotspotCount + 1];  // 1 while the latched pointer is over it this frame
};
extern HotspotColumns HotspotTable;

// 0 free, 1 over the text of a scrollable page, 2 over a control or the slider, 3 push scrolling; chooses
// the pointer sprite.
extern int PointerState;
// The pointer position of the frame's hit tests and sprite; held where a push began while it lasts.
extern int LatchedX;
extern int LatchedY;
// 1 while the slider is dragged.
extern int SliderDrag;
// Blend weight of the slider highlight, 0..125.
extern int SliderGlow;
// The wheel counter value last consumed.
extern std::uint32_t LastWheelValue;
// Nonzero once the exit control was clicked; the main loop ends before its next frame.
extern int ExitRequested;

// The built-in rectangles and colours of HotspotRowTable, all glowing fully.
void LoadHotspotRows();
// All pointer work of one interactive frame, the last drawing before Present.
void HandlePointer();
// The sprite PointerState chooses (0 arrow, 1 text scroll, 2 active arrow, 3 scroll anchor; any other
// value none) with its top left at (x, y).
void DrawPointer(int x, int y);
// Puts the columns back to all 0 and the pointer state to its start.
void ResetPointerState();
