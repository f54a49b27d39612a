// The modules, built by tools/xmc from assets/music and built in by tools/embed; the build writes their
// table, one row a tune (assets/CMakeLists.txt).
#pragma once

#include <cstddef>

#include "gfx/layout.h"

struct EmbeddedTune {
    const unsigned char* bytes;
    const std::size_t* size;
};
// Tunes 1..TuneCount; slot 0 is empty.
extern const EmbeddedTune EmbeddedTuneTable[TuneCount + 1];
