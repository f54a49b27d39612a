// The modules, built by tools/xmc from assets/music and built in by tools/embed, and the gains
// tools/loudness measured for them; the build writes both tables, a row a tune (assets/CMakeLists.txt).
#pragma once

#include <cstddef>

#include "gfx/layout.h"

struct EmbeddedTune {
    const unsigned char* bytes;
    const std::size_t* size;
};
// Tunes 1..TuneCount; slot 0 is empty.
extern const EmbeddedTune EmbeddedTuneTable[TuneCount + 1];
// The factor each tune's sound is scaled by (slot 0 unused): all play equally loud.
extern const double TuneGainTable[];
