// The font strip's 24576 bytes, compiled from assets/font/font.txt by tools/fontc and built in by tools/embed.
#pragma once

#include <cstddef>

extern const unsigned char FontBytes[];
extern const std::size_t FontBytesSize;
