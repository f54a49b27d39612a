#include "image_files.h"

#include <fstream>
#include <iterator>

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

}  // namespace

std::vector<unsigned char> EncodeBmp(const std::vector<std::uint32_t>& pixels, std::uint32_t pixelsPerMetre,
                                     std::uint32_t trailing) {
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
    for (int y = ScreenHeight - 1; y >= 0; --y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(x + ScreenWidth * y)];
            out.push_back(static_cast<unsigned char>(p & 0xffU));
            out.push_back(static_cast<unsigned char>(p >> 8 & 0xffU));
            out.push_back(static_cast<unsigned char>(p >> 16 & 0xffU));
        }
    out.insert(out.end(), trailing, 0);
    return out;
}

bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in && std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}) == bytes) return true;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}
