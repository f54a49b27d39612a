// The VORNALIS logo: wide letters cut square with 45-degree chamfers, the lower part striped by the slits of
// the splash's setting sun. It is drawn once as letterforms and rendered at its own size wherever it
// appears: the splash's big letters, the title plate's small ones and the icon's V. Page 1's masthead
// draws the same letters in block characters.
#pragma once

#include <vector>

#include "lettering.h"

// The sizes of the letters, in pixels.
struct LogoMetrics {
    int height;   // cap height
    int width;    // of a wide letter; L is narrower and I is one stem
    int stem;     // vertical strokes
    int bar;      // horizontal strokes
    int chamfer;  // the outer corners' cut
    int gap;      // between letters
};

// A horizontal cut through the letters: rows top..top + height - 1 of the cap height.
struct Slit {
    int top;
    int height;
};

// The word at the metrics, ink 1 inside, with the slits cut out of it; the mask is as wide as the word.
Mask LogoWord(const LogoMetrics& metrics, const std::vector<Slit>& slits);
// The V alone, as LogoWord draws it.
Mask LogoV(const LogoMetrics& metrics, const std::vector<Slit>& slits);
// The small logo of the title plate, drawn pixel by pixel at 13 rows, ink 1; rows from SmallLogoSunRow on
// take the sun's colours.
Mask SmallLogo();
constexpr int SmallLogoSunRow = 7;
