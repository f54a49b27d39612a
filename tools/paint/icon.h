// The program's icon, painted from the logo: its V in chrome before the setting sun, on a rounded square of the
// splash's night. Pixel art: 16 drawn pixel by pixel, 32, 48 and 64 from the logo's letterform, 128 and 256 the
// 64 with each pixel doubled and quadrupled, as crisp as the rest.
#pragma once

#include <array>

#include "image_files.h"

// The sizes the icon comes in, smallest first.
constexpr std::array<int, 6> IconSizeTable = {16, 32, 48, 64, 128, 256};
// The size of the raw icon the program gives its window.
constexpr int WindowIconSize = 64;
// The icon at one of IconSizeTable.
RgbaImage PaintIcon(int size);
