/*
 * Checks how a stored picture file becomes screen words and how the background reaches the frame.
 * A synthetic file with a byte pattern goes through DecodePicture, and the result is compared with
 * pixels read straight from the file, which shows the row flip and the byte order. The built-in
 * pictures are then decoded into their own arrays and compared with a direct decode, so
 * DecodeBackground or DecodeSplash has to run before its array is read.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/embedded_pictures.h"
#include "support/program_state.h"

namespace {

constexpr std::size_t PictureFileBytes = 54 + 3 * 800 * 600;

// A picture file in which every stored pixel's bytes name its position in the file.
std::vector<std::uint8_t> PatternFile() {
    std::vector<std::uint8_t> file(PictureFileBytes, 0);
    // The byte keeps only the low eight bits, and i / 2400 shifts the pattern from one row to the
    // next: byte 54 becomes 378 - 256 = 122.
    for (std::size_t i = 54; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7 + i / 2400);
    return file;
}

// Stored row 0 is the bottom of the picture, and each pixel lies in the file as blue, green, red.
std::uint32_t StoredPixel(const std::vector<std::uint8_t>& file, std::size_t storedRow, std::size_t column) {
    const std::size_t at = 54 + 3 * (storedRow * 800 + column);
    return static_cast<std::uint32_t>(file[at + 2]) << 16 | static_cast<std::uint32_t>(file[at + 1]) << 8 | file[at];
}

using DecodeTest = ProgramTest;

TEST_F(DecodeTest, TurnsTheBottomUpRowsUpright) {
    const std::vector<std::uint8_t> file = PatternFile();
    // Prefilled with a non-zero top byte, so a word the decoder skipped fails the last check.
    std::vector<std::uint32_t> picture(ScreenPixels, 0xFFFFFFFFu);
    DecodePicture(file.data(), picture.data());
    EXPECT_EQ(picture[0], StoredPixel(file, 599, 0)) << "top left from the first pixel of the last stored row";
    EXPECT_EQ(picture[ScreenPixels - 1], StoredPixel(file, 0, 799)) << "bottom right from the last of the first";
    EXPECT_EQ(picture[799], StoredPixel(file, 599, 799));
    EXPECT_EQ(picture[800 * 599], StoredPixel(file, 0, 0));
    for (int y = 0; y < ScreenHeight; y += 37)
        for (int x = 0; x < ScreenWidth; x += 13)
            ASSERT_EQ(picture[static_cast<std::size_t>(x + 800 * y)],
                      StoredPixel(file, static_cast<std::size_t>(599 - y), static_cast<std::size_t>(x)));
    EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](std::uint32_t p) { return p <= 0x00FFFFFFu; }));
}

TEST_F(DecodeTest, IgnoresWhatTheHeaderClaims) {
    std::vector<std::uint8_t> file = PatternFile();
    std::vector<std::uint32_t> plain(ScreenPixels);
    DecodePicture(file.data(), plain.data());
    // Width 16, height -16, 8 bits per pixel, pixel data at byte 1078, run-length compressed.
    const std::uint8_t lies[] = {16, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 1, 0, 8, 0, 1, 0, 0, 0};
    std::memcpy(&file[18], lies, sizeof lies);
    // With the next byte this reads as 0x0436, or 1078, yet decoding must still start at 54.
    file[10] = 0x36;
    file[11] = 0x04;
    std::vector<std::uint32_t> lied(ScreenPixels);
    DecodePicture(file.data(), lied.data());
    EXPECT_EQ(plain, lied);
}

TEST_F(DecodeTest, NeverReadsTheSplashFilesTrailingBytes) {
    DecodeSplash();
    // Exactly the header and the pixel data, so a sanitizer build catches any read past them.
    std::vector<std::uint8_t> cut(SplashBmp, SplashBmp + PictureFileBytes);
    std::vector<std::uint32_t> picture(ScreenPixels);
    DecodePicture(cut.data(), picture.data());
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), SplashImage));
}

TEST_F(DecodeTest, BuiltInPicturesDecodeIntoTheirArrays) {
    DecodeBackground();
    DecodeSplash();
    std::vector<std::uint32_t> expected(ScreenPixels);
    DecodePicture(BackgroundBmp, expected.data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), BackgroundImage));
    DecodePicture(SplashBmp, expected.data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), SplashImage));
}

TEST_F(DecodeTest, RestoreBackgroundCopiesEveryWord) {
    for (int i = 0; i < ScreenPixels; ++i) {
        // An odd multiplier keeps the low 24 bits distinct for all 480000 indexes, so a word
        // copied to the wrong place shows.
        BackgroundImage[i] = static_cast<std::uint32_t>(i) * 2654435761u & 0x00FFFFFFu;
        FrameBuffer[i] = 0x00123456u;
    }
    RestoreBackground();
    EXPECT_TRUE(std::equal(std::begin(FrameBuffer), std::end(FrameBuffer), BackgroundImage));
}

}  // namespace
