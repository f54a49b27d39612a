// 0x00RRGGBB pictures as PNG files, for the editors' tools and their tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixel (x, y) is element x + width * y. Written as every output is (write_if_changed.h); false with the
// problem when it cannot be.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, std::string& problem);
// Reads any PNG file as opaque 0x00RRGGBB words; false when it cannot be read.
bool ReadPng(const char* path, std::vector<std::uint32_t>& pixels, int& width, int& height);
// Red, green, blue and alpha bytes, not premultiplied, row by row from the top, as a PNG file in out; false
// when libpng refuses.
bool EncodeRgbaPng(const std::uint8_t* rgba, int width, int height, std::vector<unsigned char>& out);
