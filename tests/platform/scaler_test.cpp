// The even scaling of the picture to the display: what each display pixel takes of it.
#include "platform/common/scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The scaler is checked in three layers. The first test looks at the weight table MakeAxis builds
// for one direction, the second rebuilds scaled pixels from two such tables and compares them with
// what Scaler writes, and the third compares an update of a few changed rows with a full scaling
// of the same picture. A Scaler needs Resize before Update, and a partial Update relies on the
// output buffer still holding the result of the one before.
TEST(Scaling, EveryPicturePixelCoversTheSameAreaAndEnlargedNoneMixesMoreThanTwo) {
    for (const int to : {800, 960, 1024, 1440, 1600, 1920, 2880, 640, 400}) {
        const platform::Axis axis = platform::MakeAxis(800, to);
        std::vector<int> covered(800, 0);
        for (int i = 0; i < to; ++i) {
            // The taps of output pixel i are the weights from start[i] up to, but not including,
            // start[i + 1], so start needs one entry more than there are output pixels. Tap k
            // belongs to picture pixel first[i] + k - begin.
            const int begin = axis.start[static_cast<std::size_t>(i)];
            const int end = axis.start[static_cast<std::size_t>(i) + 1];
            int sum = 0;
            for (int k = begin; k < end; ++k) {
                sum += axis.weights[static_cast<std::size_t>(k)];
                covered[static_cast<std::size_t>(axis.first[static_cast<std::size_t>(i)] + k - begin)] +=
                    axis.weights[static_cast<std::size_t>(k)];
            }
            // Weights are in 256ths. A sum of exactly 256 keeps a flat colour unchanged; a smaller
            // or larger one would darken or brighten it.
            EXPECT_EQ(sum, 256) << to << ": output pixel " << i;
            if (to >= 800) {
                // When enlarging, an output pixel is no wider than a picture pixel, so it can
                // cross at most one border between two of them.
                EXPECT_LE(end - begin, 2) << to << ": output pixel " << i;
            }
            if (to % 800 == 0) {
                EXPECT_EQ(end - begin, 1) << to << ": a whole-number scale copies";
            }
        }
        // Each picture pixel's share of the output is the scale, in 256ths, to within the rounding of the
        // few output pixels it reaches.
        const double share = 256.0 * to / 800;
        for (int j = 0; j < 800; ++j) EXPECT_NEAR(covered[static_cast<std::size_t>(j)], share, 3) << to << ": " << j;
    }
}

// Each output pixel is its taps across, then down, worked out plainly, each byte alike, the top one too:
// what the scaler's faster paths give.
TEST(Scaling, ThePictureScaledIsTheWeightedSumOfWhatEachPixelCoversByteForByte) {
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::vector<std::uint32_t> picture(800 * 600);
    for (std::uint32_t& p : picture) p = static_cast<std::uint32_t>(random());
    // Span ends are inclusive: 0 to 799 marks the whole row as changed, which makes the first
    // Update scale the full picture.
    const std::vector<platform::Span> all(600, platform::Span{0, 799});
    for (const auto& [wide, high] :
         std::vector<std::pair<int, int>>{{1440, 1080}, {1920, 1440}, {960, 720}, {1600, 1200}, {640, 480}}) {
        platform::Scaler scaler;
        scaler.Resize(800, 600, wide, high);
        std::vector<std::uint32_t> scaled(static_cast<std::size_t>(wide) * static_cast<std::size_t>(high));
        scaler.Update(picture.data(), all.data(), scaled.data(), wide);
        const platform::Axis across = platform::MakeAxis(800, wide);
        const platform::Axis down = platform::MakeAxis(600, high);
        // One channel's weighted sum along an axis, rounded as the scaler rounds each pass.
        const auto sum = [](const platform::Axis& axis, int i, auto value) {
            // Starting from 128, half of 256, makes the shift by 8 round to nearest instead of
            // down. Values 100 and 101 with weights of 128 each give 25728 + 128 = 25856, and
            // 25856 >> 8 is 101.
            int total = 128;
            const int begin = axis.start[static_cast<std::size_t>(i)];
            for (int k = begin; k < axis.start[static_cast<std::size_t>(i) + 1]; ++k)
                total += axis.weights[static_cast<std::size_t>(k)] *
                         value(axis.first[static_cast<std::size_t>(i)] + k - begin);
            return total >> 8;
        };
        int wrong = 0;
        // Steps of 7 rows and 3 columns keep the slow plain sum affordable while still meeting
        // many different weight positions.
        for (int y = 0; y < high; y += 7)
            for (int x = 0; x < wide; x += 3)
                for (int shift : {0, 8, 16, 24}) {
                    // The inner sum runs across a picture row and is rounded to a whole byte
                    // before the outer sum runs down. Rounding once at the end, or going down
                    // first, could differ by one and fail the exact comparison.
                    const int want = sum(down, y, [&](int r) {
                        return sum(across, x, [&](int c) {
                            return static_cast<int>(picture[static_cast<std::size_t>(r * 800 + c)] >> shift & 0xFF);
                        });
                    });
                    const int got = static_cast<int>(scaled[static_cast<std::size_t>(y * wide + x)] >> shift & 0xFF);
                    // Mismatches are counted so that a failure reports once per size and not once
                    // per channel of each pixel.
                    if (got != want) ++wrong;
                }
        EXPECT_EQ(wrong, 0) << wide << "x" << high;
    }
}

// Scaling only the changed parts gives exactly what scaling the whole picture anew gives.
TEST(Scaling, UpdatingWhatChangedGivesTheWholePictureScaledAnew) {
    std::mt19937 random(7);
    std::vector<std::uint32_t> picture(800 * 600);
    for (std::uint32_t& p : picture) p = random() & 0xFFFFFFu;
    const std::vector<platform::Span> all(600, platform::Span{0, 799});
    for (const auto& [wide, high] :
         std::vector<std::pair<int, int>>{{1440, 1080}, {1920, 1440}, {960, 720}, {640, 480}, {320, 240}}) {
        platform::Scaler kept;
        kept.Resize(800, 600, wide, high);
        std::vector<std::uint32_t> shown(static_cast<std::size_t>(wide) * static_cast<std::size_t>(high));
        kept.Update(picture.data(), all.data(), shown.data(), wide);
        // A span whose first column is past its last marks a row without changes.
        std::vector<platform::Span> changed(600, platform::Span{800, -1});
        // The rows take in the top and bottom edges and three neighbours in the middle, where an
        // output row may blend changed rows with unchanged ones.
        for (int r : {0, 1, 299, 300, 301, 599}) {
            const int first = static_cast<int>(random() % 700);
            // The start is at most 699, so the span of 51 pixels ends by column 749 and stays
            // inside the row.
            changed[static_cast<std::size_t>(r)] = {first, first + 50};
            // Flipping bits with a nonzero mask makes sure that each pixel in the span really
            // differs from before.
            for (int x = first; x <= first + 50; ++x) picture[static_cast<std::size_t>(r * 800 + x)] ^= 0x00A5A5A5u;
        }
        // The same output buffer is passed again, since what this call leaves untouched must
        // already be right from the first Update.
        const std::vector<platform::Band>& bands = kept.Update(picture.data(), changed.data(), shown.data(), wide);
        EXPECT_FALSE(bands.empty());
        platform::Scaler fresh;
        fresh.Resize(800, 600, wide, high);
        std::vector<std::uint32_t> whole(shown.size());
        fresh.Update(picture.data(), all.data(), whole.data(), wide);
        EXPECT_TRUE(shown == whole) << wide << "x" << high;
    }
}

}  // namespace
