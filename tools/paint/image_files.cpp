/*
 * Encodes pictures as BMP, PNG and ICO files in memory. Numbers are appended low byte first, one
 * byte at a time, so the result depends neither on the machine's byte order nor on struct padding,
 * but the calls must keep the order of the fields in the file. The BMP and the icon's bitmap
 * entries share one info header, and EncodeIco sets a directory before entries made by IconDib or
 * EncodePng.
 */
#include "image_files.h"

#include "common/png_file.h"
#include "gfx/screen.h"

namespace {

void PutU16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xffU));
    out.push_back(static_cast<unsigned char>(v >> 8 & 0xffU));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    PutU16(out, v & 0xffffU);
    PutU16(out, v >> 16);
}

// The fixed values are the header's own size, one plane, no compression and no palette counts. A
// positive height means that rows run from the bottom up, which is why both callers write the last
// row first.
void PutInfoHeader(std::vector<unsigned char>& out, int width, int height, int bits, std::uint32_t imageBytes,
                   std::uint32_t pixelsPerMetre) {
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(bits));
    PutU32(out, 0);
    PutU32(out, imageBytes);
    PutU32(out, pixelsPerMetre);
    PutU32(out, pixelsPerMetre);
    PutU32(out, 0);
    PutU32(out, 0);
}

// An icon entry's DIB: the header gives twice the height, for the colour rows and the mask rows that follow
// them, both bottom-up; mask rows are padded to whole 32-bit words.
std::vector<unsigned char> IconDib(const RgbaImage& image) {
    const int size = image.size;
    // Rounds up to whole words: 16 pixels take 4 bytes, and 48 take 8 although 6 would hold their
    // bits.
    const int maskRowBytes = (size + 31) / 32 * 4;
    std::vector<unsigned char> out;
    PutInfoHeader(out, size, size * 2, 32, static_cast<std::uint32_t>(size * size * 4 + maskRowBytes * size), 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = &image.rgba[static_cast<std::size_t>((x + size * y) * 4)];
            // Blue comes first in the file, red first in the image.
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<std::size_t>(maskRowBytes), 0);
        // A set bit marks a transparent pixel, and the leftmost pixel has the highest bit: x = 10
        // sets 0x20 in byte 1. Partly transparent pixels leave it clear.
        for (int x = 0; x < size; ++x)
            if (image.rgba[static_cast<std::size_t>((x + size * y) * 4 + 3)] == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<unsigned char> EncodeBmp(const std::vector<std::uint32_t>& pixels, std::uint32_t pixelsPerMetre,
                                     std::uint32_t trailing) {
    // The file header's 14 bytes and the info header's 40.
    constexpr std::uint32_t HeaderBytes = 54;
    constexpr std::uint32_t PixelBytes = ScreenPixels * 3;
    std::vector<unsigned char> out;
    out.reserve(HeaderBytes + PixelBytes + trailing);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, HeaderBytes + PixelBytes + trailing);
    PutU32(out, 0);
    PutU32(out, HeaderBytes);
    PutInfoHeader(out, ScreenWidth, ScreenHeight, 24, PixelBytes + trailing, pixelsPerMetre);
    // BMP rows must fill whole 4-byte words; 800 pixels of 3 bytes make 2400, so no padding is
    // needed.
    for (int y = ScreenHeight - 1; y >= 0; --y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(x + ScreenWidth * y)];
            out.push_back(static_cast<unsigned char>(p & 0xffU));
            out.push_back(static_cast<unsigned char>(p >> 8 & 0xffU));
            out.push_back(static_cast<unsigned char>(p >> 16 & 0xffU));
        }
    // These zeros are already counted in the file size and in the info header's image size.
    out.insert(out.end(), trailing, 0);
    return out;
}

std::vector<unsigned char> EncodePng(const RgbaImage& image) {
    std::vector<unsigned char> out;
    EncodeRgbaPng(image.rgba.data(), image.size, image.size, out);
    return out;
}

std::vector<unsigned char> EncodeIco(const std::vector<RgbaImage>& images) {
    std::vector<std::vector<unsigned char>> entries;
    // Encoded before the directory is written, since that needs each entry's length.
    for (const RgbaImage& image : images) entries.push_back(image.size >= 256 ? EncodePng(image) : IconDib(image));
    std::vector<unsigned char> out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(images.size()));
    // Data starts after the 6-byte header and 16 bytes per image: at 102 for six images.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A size of 256 is written as 0.
        out.push_back(static_cast<unsigned char>(images[i].size & 0xff));
        out.push_back(static_cast<unsigned char>(images[i].size & 0xff));
        out.push_back(0);
        out.push_back(0);
        PutU16(out, 1);
        PutU16(out, 32);
        PutU32(out, static_cast<std::uint32_t>(entries[i].size()));
        PutU32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    // Must follow the directory's order, in which the offsets were added up.
    for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
    return out;
}
