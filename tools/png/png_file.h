// Writes 0x00RRGGBB pictures as PNG files, for the editors' tools.
#pragma once

#include <cstdint>

// Pixel (x, y) is element x + width * y. False when the file cannot be written.
bool WritePng(const char* path, const std::uint32_t* pixels, int width, int height);
