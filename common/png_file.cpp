/*
 * Writes and reads PNG pictures through libpng. WritePng encodes row by row into a string and then
 * hands it to WriteIfChanged, while ReadPng and EncodeRgbaPng use libpng's simplified png_image
 * interface. The first two work with pixels packed as 0xRRGGBB in 32 bits, EncodeRgbaPng with four
 * separate bytes a pixel.
 */
#include "common/png_file.h"

#include <png.h>

#include "common/write_if_changed.h"

namespace {

// Libpng hands back the pointer given to png_set_write_fn, here WritePng's string, and each piece
// is added at its end.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Nothing to do, as the output goes straight into memory.
void Flush(png_structp) {}

}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, std::string& problem) {
    std::string encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Libpng reports an error by jumping back to this point, where setjmp then returns nonzero.
    // Errors in the calls below therefore end in this branch, which frees both structures.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        problem = "cannot be written: libpng refused the picture";
        return false;
    }
    png_set_write_fn(png, &encoded, AppendBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p =
                pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
            // The casts keep the low eight bits: 0x123456 gives 12, 34 and 56 in hex. The pixel's
            // top byte is dropped.
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Reached only after the whole picture is encoded, so a picture libpng refuses does not touch
    // the file.
    return WriteIfChanged(path, encoded, problem);
}

// The outputs are set only after the whole picture has been decoded, so a failure leaves them as
// they were.
bool ReadPng(const char* path, std::vector<std::uint32_t>& pixels, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) return false;
    image.format = PNG_FORMAT_RGB;
    // The size depends on the format chosen above, so it must be computed after that is set.
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // Three bytes a pixel with no padding between rows, so a 4 by 2 picture has 24 bytes and 8
    // pixels.
    pixels.resize(bytes.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(bytes[i * 3]) << 16 | static_cast<std::uint32_t>(bytes[i * 3 + 1]) << 8 |
                    bytes[i * 3 + 2];
    return true;
}

bool EncodeRgbaPng(const std::uint8_t* rgba, int width, int height, std::vector<unsigned char>& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the size needed; the second one writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr) == 0) return false;
    out.resize(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr) == 0) return false;
    // The second call sets size to the bytes it wrote, and out is cut to that.
    out.resize(size);
    return true;
}
