#include "gfx/screen.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "gfx/embedded_pictures.h"

alignas(64) std::uint32_t FrameBuffer[ScreenPixels];
alignas(64) std::uint32_t BackgroundImage[ScreenPixels];
alignas(64) std::uint32_t SplashImage[ScreenPixels];

namespace {

constexpr int PixelDataOffset = 54;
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
            out[x] = static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
        }
    }
}

void DecodeBackground() { DecodePicture(BackgroundBmp, BackgroundImage); }

void DecodeSplash() { DecodePicture(SplashBmp, SplashImage); }

void RestoreBackground() { std::memcpy(FrameBuffer, BackgroundImage, sizeof FrameBuffer); }

void ResetScreenState() {
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
    std::fill(std::begin(BackgroundImage), std::end(BackgroundImage), 0u);
    std::fill(std::begin(SplashImage), std::end(SplashImage), 0u);
}
