// The program's icon, painted from the logo: its V in chrome before the setting sun, on a rounded square of the
// splash's night. Pixel art drawn at every size: 16 pixel by pixel, the others from the logo's letterform with
// lines as wide as their size allows, and from 128 on stars and the sun itself behind the V.
#pragma once

#include <array>

#include "image_files.h"

// The sizes the icon comes in, smallest first.
constexpr std::array<int, 6> IconSizeTable = {16, 32, 48, 64, 128, 256};
// The size of the raw icon the program gives its window.
constexpr int WindowIconSize = 64;
// The icon at one of IconSizeTable.
RgbaImage PaintIcon(int size);
