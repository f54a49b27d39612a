// The house inks: one palette for the splash, the interface and the icon. Night is the sky and the panels,
// violet and magenta the dusk, sun the logo's lower half and the warm accents, cyan the grid and the cold
// accents. Gradients run between neighbours of one ramp.
#pragma once

#include "canvas.h"

constexpr Rgb Night0{6.0, 4.0, 18.0};
constexpr Rgb Night1{13.0, 8.0, 34.0};
constexpr Rgb Night2{22.0, 14.0, 54.0};
constexpr Rgb Night3{34.0, 22.0, 78.0};
constexpr Rgb Night4{50.0, 32.0, 106.0};
constexpr Rgb Night5{74.0, 48.0, 140.0};
constexpr Rgb Violet{112.0, 66.0, 176.0};
constexpr Rgb Lavender{164.0, 124.0, 220.0};

constexpr Rgb Plum{78.0, 14.0, 82.0};
constexpr Rgb Wine{128.0, 20.0, 112.0};
constexpr Rgb Magenta{194.0, 34.0, 142.0};
constexpr Rgb Pink{255.0, 64.0, 168.0};
constexpr Rgb Blush{255.0, 156.0, 210.0};

constexpr Rgb Coral{255.0, 98.0, 98.0};
constexpr Rgb Orange{255.0, 150.0, 62.0};
constexpr Rgb Gold{255.0, 208.0, 80.0};
constexpr Rgb Cream{255.0, 244.0, 190.0};

constexpr Rgb Abyss{8.0, 30.0, 70.0};
constexpr Rgb Teal{18.0, 96.0, 160.0};
constexpr Rgb Cyan{52.0, 204.0, 246.0};
constexpr Rgb Ice{178.0, 242.0, 255.0};
constexpr Rgb White{255.0, 255.0, 255.0};

// The controls: black keys, so that a mark warms them and a glow lights them, under white labels that keep
// all the contrast the boxes leave.
constexpr Rgb KeyFace{0.0, 0.0, 0.0};
constexpr Rgb KeyInk{255.0, 255.0, 255.0};

// The status window's field, a deep blue under the program's orange and pale yellow text.
constexpr Rgb StatusBlue{10.0, 18.0, 74.0};
constexpr Rgb StatusBlueDeep{7.0, 12.0, 56.0};
