// The frame buffer and the two decoded pictures: the interface background and the splash.
#pragma once

#include <cstdint>

#include "platform/framebuffer_window.h"

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr int ScreenPixels = ScreenWidth * ScreenHeight;

// Pixel (x, y) is element x + 800 * y, each 0x00RRGGBB; drawn every frame and handed to Present.
extern std::uint32_t FrameBuffer[ScreenPixels];
// The interface picture, decoded once at start-up; every frame starts from it.
extern std::uint32_t BackgroundImage[ScreenPixels];
// The splash picture, decoded once at start-up; read by the dissolve.
extern std::uint32_t SplashImage[ScreenPixels];

// Reads an 800 x 600 24-bit bottom-up picture from byte 54 of file into picture, upright. The header is
// not read: the size, depth and offset are fixed. Reads bytes 54 .. 54 + 1440000 - 1 only.
void DecodePicture(const std::uint8_t* file, std::uint32_t* picture);
void DecodeBackground();
void DecodeSplash();
// Whatever writes FrameBuffer marks the rows and columns it wrote (all already inside the screen), so that
// RestoreBackground takes back just those and Present looks at just those.
void MarkDrawn(int top, int bottom, int first, int last);
// Between these, what is drawn is kept: it stays on screen through RestoreBackground until ReleaseKept.
void BeginKeptDrawing();
void EndKeptDrawing();
// Everything drawn since the last restore is the background again; what was kept stays.
void RestoreBackground();
// What was kept in rows top..bottom, columns first..last, is the background again.
void ReleaseKept(int top, int bottom, int first, int last);
// The columns of row y that restores since the last PresentFrame took back.
platform::RowSpan RestoredColumns(int y);
// Whether those restores took back any pixel of rows top..bottom, columns first..last.
bool RestoredWithin(int top, int bottom, int first, int last);
// Presents FrameBuffer, telling the platform which columns of each row can have changed.
void PresentFrame();
// Off, every restore copies the whole background and nothing is kept: the plain way to draw a frame,
// which the program's frames are compared with.
extern bool IncrementalDrawing;
// All three arrays back to black.
void ResetScreenState();
