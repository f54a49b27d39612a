/*
 * Holds the frame and the two pictures as words in the same layout, so that starting a frame is
 * one straight memory copy. The decoders turn the built-in files into that layout;
 * DecodeBackground must have run before RestoreBackground, or the frame starts black.
 * ResetScreenState blanks the decoded pictures too, so both must be decoded again after it.
 */
#include "gfx/screen.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "gfx/embedded_pictures.h"
#include "platform/system.h"

// Each on its own large page, as they are copied and compared whole every frame.
alignas(platform::LargePageBytes) std::uint32_t FrameBuffer[ScreenPixels];
alignas(platform::LargePageBytes) std::uint32_t BackgroundImage[ScreenPixels];
alignas(platform::LargePageBytes) std::uint32_t SplashImage[ScreenPixels];

namespace {

constexpr int PixelDataOffset = 54;
// A row is 800 * 3 = 2400 bytes, already a multiple of four, so BMP rows carry no padding here.
constexpr int BytesPerPixel = 3;

}  // namespace

void DecodePicture(const std::uint8_t* file, std::uint32_t* picture) {
    const std::uint8_t* pixels = file + PixelDataOffset;
    for (int y = 0; y < ScreenHeight; ++y) {
        // Rows are stored bottom-up: the top screen row is the last stored row.
        const std::uint8_t* row = pixels + (ScreenHeight - 1 - y) * ScreenWidth * BytesPerPixel;
        std::uint32_t* out = picture + y * ScreenWidth;
        for (int x = 0; x < ScreenWidth; ++x) {
            const std::uint8_t* bgr = row + x * BytesPerPixel;
            // The file stores blue first: bytes 0x10, 0x20, 0x30 become 0x00302010.
            out[x] = static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
        }
    }
}

void DecodeBackground() { DecodePicture(BackgroundBmp, BackgroundImage); }

void DecodeSplash() { DecodePicture(SplashBmp, SplashImage); }

void RestoreBackground() { std::memcpy(FrameBuffer, BackgroundImage, sizeof FrameBuffer); }

void ResetScreenState() {
    for (std::uint32_t* picture : {FrameBuffer, BackgroundImage, SplashImage})
        platform::PreferLargePages(picture, sizeof FrameBuffer);
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
    std::fill(std::begin(BackgroundImage), std::end(BackgroundImage), 0u);
    std::fill(std::begin(SplashImage), std::end(SplashImage), 0u);
}
