// The picture kept on a display's memory, as the SDL window's surface and the web page's canvas show it.
#include "platform/common/displayed_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int Width = 800;
constexpr int Height = 600;
constexpr std::uint32_t Untouched = 0xFF00FF00u;

// Scale 1, 2, a little above 1, nearly 2, 2.4 (output rows taking one picture row alone, one or two for
// each), 3.6 (up to three) and below 1.
const std::vector<std::pair<int, int>> Displays = {{800, 600},   {1600, 1200}, {1366, 768}, {1920, 1080},
                                                   {2560, 1440}, {3840, 2160}, {640, 480}};

std::vector<std::uint32_t> RandomPicture(std::mt19937& random) {
    std::vector<std::uint32_t> picture(Width * Height);
    for (std::uint32_t& p : picture) p = random() & 0xFFFFFFu;
    return picture;
}

// A display's memory, and the picture's place in it.
struct Display {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    Display(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Untouched) {}
    std::uint32_t* Origin(const platform::Fit& fit) {
        return pixels.data() + static_cast<std::ptrdiff_t>(fit.y) * width + fit.x;
    }
};

// A picture placed on a display of that size and shown whole, as a window's first frame shows it.
struct ShownWhole {
    platform::DisplayedPicture displayed;
    Display display;

    ShownWhole(int width, int height, const std::vector<std::uint32_t>& picture) : display(width, height) {
        displayed.Open(Width, Height);
        displayed.Place(width, height);
        displayed.Show(picture.data(), true, Origin(), width);
    }
    std::uint32_t* Origin() { return display.Origin(displayed.Placed()); }
    // The next frame: the rectangles it rewrote.
    std::vector<platform::Band> Next(const std::vector<std::uint32_t>& picture) {
        return displayed.Show(picture.data(), false, Origin(), display.width);
    }
};

// The picture's place alone, row by row, from a display's memory.
std::vector<std::uint32_t> Placed(const Display& display, const platform::Fit& fit) {
    std::vector<std::uint32_t> placed;
    for (int y = fit.y; y < fit.y + fit.height; ++y)
        placed.insert(placed.end(), display.pixels.begin() + y * display.width + fit.x,
                      display.pixels.begin() + y * display.width + fit.x + fit.width);
    return placed;
}

TEST(DisplayedPicture, APlaceChangesOnlyWithTheDisplaysSize) {
    platform::DisplayedPicture displayed;
    displayed.Open(Width, Height);
    EXPECT_TRUE(displayed.Place(1366, 768));
    EXPECT_FALSE(displayed.Place(1366, 768));
    EXPECT_TRUE(displayed.Place(1920, 1080));
    const platform::Fit fit = platform::FitPicture(Width, Height, 1920, 1080);
    EXPECT_TRUE(displayed.Placed() == fit);
    // Another size that puts the picture in the same place.
    EXPECT_FALSE(displayed.Place(1921, 1080));
}

// Shown whole, the picture at its place is the picture itself at scale 1, else the scaler's whole picture;
// nothing outside its place is written.
TEST(DisplayedPicture, ShownWholeItIsThePictureCopiedOrScaledAtItsPlaceAndNothingElse) {
    std::mt19937 random(5);
    const std::vector<std::uint32_t> picture = RandomPicture(random);
    for (const auto& [width, height] : Displays) {
        platform::DisplayedPicture displayed;
        displayed.Open(Width, Height);
        displayed.Place(width, height);
        const platform::Fit& fit = displayed.Placed();
        Display display(width, height);
        const std::vector<platform::Band>& bands = displayed.Show(picture.data(), true, display.Origin(fit), width);
        ASSERT_EQ(bands.size(), 1U) << width << "x" << height;
        EXPECT_EQ(bands[0].top, 0);
        EXPECT_EQ(bands[0].bottom, fit.height - 1);
        EXPECT_EQ(bands[0].left, 0);
        EXPECT_EQ(bands[0].right, fit.width - 1);
        std::vector<std::uint32_t> want = picture;
        if (fit.wholeScale != 1) {
            platform::Scaler scaler;
            scaler.Resize(Width, Height, fit.width, fit.height);
            const std::vector<platform::Span> all(Height, platform::Span{0, Width - 1});
            want.assign(static_cast<std::size_t>(fit.width) * static_cast<std::size_t>(fit.height), 0);
            scaler.Update(picture.data(), all.data(), want.data(), fit.width);
        }
        EXPECT_TRUE(Placed(display, fit) == want) << width << "x" << height;
        int outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x < fit.x || x >= fit.x + fit.width || y < fit.y || y >= fit.y + fit.height) &&
                    display.pixels[static_cast<std::size_t>(x + y * width)] != Untouched)
                    ++outside;
        EXPECT_EQ(outside, 0) << width << "x" << height;
    }
}

// Frame after frame with a few rows changed, as the ticker and the clock change them: the display is the
// latest picture shown afresh, every pixel rewritten lies in a band returned, and a frame like the last
// writes nothing.
TEST(DisplayedPicture, EachFrameRewritesOnlyWhatChangedWithinTheBandsItReturns) {
    std::mt19937 random(9);
    for (const auto& [width, height] : Displays) {
        std::vector<std::uint32_t> picture = RandomPicture(random);
        ShownWhole shown(width, height, picture);
        const platform::Fit& fit = shown.displayed.Placed();
        const Display& display = shown.display;
        for (int frame = 0; frame < 6; ++frame) {
            for (int change = 0; change < 5; ++change) {
                const int y = static_cast<int>(random() % Height);
                const int first = static_cast<int>(random() % (Width - 40));
                const int last = first + static_cast<int>(random() % 40);
                for (int x = first; x <= last; ++x) picture[static_cast<std::size_t>(x + y * Width)] ^= 0x00808080u;
            }
            const std::vector<std::uint32_t> before = display.pixels;
            const std::vector<platform::Band> bands = shown.Next(picture);
            EXPECT_FALSE(bands.empty());
            int outsideBands = 0;
            for (int y = 0; y < fit.height; ++y)
                for (int x = 0; x < fit.width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(fit.x + x + (fit.y + y) * width);
                    if (display.pixels[i] == before[i]) continue;
                    bool inBand = false;
                    for (const platform::Band& band : bands)
                        inBand = inBand || (y >= band.top && y <= band.bottom && x >= band.left && x <= band.right);
                    if (!inBand) ++outsideBands;
                }
            EXPECT_EQ(outsideBands, 0) << width << "x" << height << ", frame " << frame;
            ASSERT_TRUE(display.pixels == ShownWhole(width, height, picture).display.pixels)
                << width << "x" << height << ", frame " << frame;
        }
        const std::vector<std::uint32_t> before = display.pixels;
        EXPECT_TRUE(shown.Next(picture).empty());
        EXPECT_TRUE(display.pixels == before);
    }
}

// In the canvas's order the display gets the very pixels of the frame buffer's order, reordered: bytes red,
// green, blue and 255; frame after frame, and at every scale.
TEST(DisplayedPicture, InTheCanvasOrderItShowsTheSamePixelsReordered) {
    std::mt19937 random(11);
    for (const auto& [width, height] : Displays) {
        std::vector<std::uint32_t> picture = RandomPicture(random);
        platform::DisplayedPicture xrgb;
        platform::DisplayedPicture rgba;
        xrgb.Open(Width, Height);
        rgba.Open(Width, Height, platform::DisplayOrder::Rgba);
        xrgb.Place(width, height);
        rgba.Place(width, height);
        const platform::Fit& fit = xrgb.Placed();
        Display frameOrder(width, height);
        Display canvasOrder(width, height);
        for (int frame = 0; frame < 4; ++frame) {
            xrgb.Show(picture.data(), frame == 0, frameOrder.Origin(fit), width);
            rgba.Show(picture.data(), frame == 0, canvasOrder.Origin(fit), width);
            int wrong = 0;
            for (int y = 0; y < fit.height; ++y)
                for (int x = 0; x < fit.width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(fit.x + x + (fit.y + y) * width);
                    const std::uint32_t p = frameOrder.pixels[i];
                    const std::uint8_t want[4] = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                                  static_cast<std::uint8_t>(p), 255};
                    std::uint8_t got[4];
                    std::memcpy(got, &canvasOrder.pixels[i], sizeof got);
                    if (std::memcmp(got, want, sizeof got) != 0) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << width << "x" << height << ", frame " << frame;
            for (int change = 0; change < 20; ++change) picture[random() % picture.size()] = random() & 0xFFFFFFu;
        }
    }
}

// For a display that scales the picture itself, wherever the picture lies, the changes go unscaled onto its
// copy of the picture, with the same bands, as they go onto a display of the picture's own size.
TEST(DisplayedPicture, UnscaledItGivesWhatAndWhereADisplayOfThePicturesSizeGets) {
    std::mt19937 random(13);
    for (const platform::DisplayOrder order : {platform::DisplayOrder::Xrgb, platform::DisplayOrder::Rgba}) {
        std::vector<std::uint32_t> picture = RandomPicture(random);
        platform::DisplayedPicture scaled;
        platform::DisplayedPicture plain;
        scaled.Open(Width, Height, order);
        plain.Open(Width, Height, order);
        scaled.Place(1920, 1080);
        plain.Place(Width, Height);
        Display own(Width, Height);
        Display unscaled(Width, Height);
        for (int frame = 0; frame < 4; ++frame) {
            const std::vector<platform::Band> want = plain.Show(picture.data(), frame == 0, own.pixels.data(), Width);
            const std::vector<platform::Band>& got =
                scaled.ShowUnscaled(picture.data(), frame == 0, unscaled.pixels.data(), Width);
            ASSERT_EQ(got.size(), want.size()) << "frame " << frame;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].top, want[i].top);
                EXPECT_EQ(got[i].bottom, want[i].bottom);
                EXPECT_EQ(got[i].left, want[i].left);
                EXPECT_EQ(got[i].right, want[i].right);
            }
            EXPECT_TRUE(unscaled.pixels == own.pixels) << "frame " << frame;
            for (int change = 0; change < 20; ++change) picture[random() % picture.size()] = random() & 0xFFFFFFu;
        }
        EXPECT_FALSE(scaled.ShowUnscaled(picture.data(), false, unscaled.pixels.data(), Width).empty());
        EXPECT_TRUE(scaled.ShowUnscaled(picture.data(), false, unscaled.pixels.data(), Width).empty())
            << "nothing changed";
    }
}

// The splash's dissolve and fade-out change every s-th pixel of the picture, many stretches in every row:
// frame after frame the display is the picture shown afresh, at every scale.
TEST(DisplayedPicture, ScatteredChangesInEveryRowShowAsThePictureShownAfresh) {
    std::mt19937 random(13);
    for (const auto& [width, height] : Displays) {
        std::vector<std::uint32_t> picture = RandomPicture(random);
        const std::vector<std::uint32_t> other = RandomPicture(random);
        ShownWhole shown(width, height, picture);
        for (const int stride : {97, 40, 17, 16, 9, 2}) {
            for (std::size_t i = 0; i < picture.size(); i += static_cast<std::size_t>(stride)) picture[i] = other[i];
            EXPECT_FALSE(shown.Next(picture).empty());
            ASSERT_TRUE(shown.display.pixels == ShownWhole(width, height, picture).display.pixels)
                << width << "x" << height << ", stride " << stride;
        }
    }
}

}  // namespace
