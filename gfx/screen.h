// The frame buffer and the two decoded pictures: the interface background and the splash.
#pragma once

#include <cstdint>

#include "platform/framebuffer_window.h"

// The screen's size is the platform's, which shows it.
using platform::ScreenHeight;
using platform::ScreenWidth;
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
// The whole background into FrameBuffer, the first step of every main-loop frame.
void RestoreBackground();
// All three arrays back to black.
void ResetScreenState();
