// Translucent solid boxes, the interface's only highlight.
#pragma once

// Blends (red, green, blue) with weight alpha / 256 over columns x..x + width and rows y..y + height, both
// inclusive; each channel is (box * alpha + pixel * (256 - alpha)) >> 8. Nothing is clipped: callers keep
// the box on the screen. A negative width or height changes nothing.
void DrawBlendedBox(int x, int y, int width, int height, int alpha, int red, int green, int blue);
