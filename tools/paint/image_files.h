// The files paint writes: the program's two BMP pictures and the icon's PNG, ICO and raw RGBA forms.
// Each is written only when its bytes change, so the build rebuilds only what did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A square picture, row by row from the top, 4 bytes a pixel: red, green, blue, alpha (not premultiplied).
struct RgbaImage {
    int size;
    std::vector<std::uint8_t> rgba;
};

// An 800 x 600 24-bit bottom-up BMP of 0x00RRGGBB words (x + 800 * y, row 0 at the top), with the
// resolution given and trailing zero bytes after the rows.
std::vector<unsigned char> EncodeBmp(const std::vector<std::uint32_t>& pixels, std::uint32_t pixelsPerMetre,
                                     std::uint32_t trailing);
// A Windows icon holding every image: 32-bit DIBs with their masks below 256 pixels, PNG at 256.
std::vector<unsigned char> EncodeIco(const std::vector<RgbaImage>& images);
std::vector<unsigned char> EncodePng(const RgbaImage& image);
