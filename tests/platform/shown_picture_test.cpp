// What changed in a new frame against the picture shown, as the SDL window and the web page send it on.
#include "platform/common/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int Width = 800;
constexpr int Height = 600;

std::vector<std::uint32_t> RandomPicture(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> picture(Width * Height);
    for (std::uint32_t& p : picture) p = random() & 0xFFFFFFu;
    return picture;
}

std::uint32_t& At(std::vector<std::uint32_t>& picture, int x, int y) {
    return picture[static_cast<std::size_t>(x + y * Width)];
}

struct Change {
    int y;
    int first;
    int last;
};

// The picture shown, then one with pixels changed at the ends of each span of some rows: the spans taken
// are exactly those, and the picture shown becomes the new one.
TEST(ShownPicture, TakesExactlyTheColumnsThatChangedInEachRow) {
    platform::ShownPicture shown;
    shown.Open(Width, Height);
    std::vector<std::uint32_t> picture = RandomPicture(1);
    ASSERT_TRUE(shown.TakeChanges(picture.data(), false));
    const Change changes[] = {{0, 0, 0}, {3, 5, 9}, {4, 2, 6}, {7, 0, 799}, {300, 400, 400}, {599, 799, 799}};
    for (const Change& c : changes) {
        At(picture, c.first, c.y) ^= 0x000001u;
        At(picture, c.last, c.y) ^= 0x010000u;
    }
    ASSERT_TRUE(shown.TakeChanges(picture.data(), false));
    for (int y = 0; y < Height; ++y) {
        const platform::Span& span = shown.Changes().spans[y];
        bool changed = false;
        for (const Change& c : changes)
            if (c.y == y) {
                changed = true;
                EXPECT_EQ(span.first, c.first) << "row " << y;
                EXPECT_EQ(span.last, c.last) << "row " << y;
            }
        if (!changed) {
            EXPECT_GT(span.first, span.last) << "row " << y;
        }
    }
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), shown.Pixels()));
    // Rows 3 and 4 follow each other: one band across the columns of both.
    const std::vector<platform::Band>& bands = shown.ChangedBands();
    ASSERT_EQ(bands.size(), 5U);
    const platform::Band want[] = {
        {0, 0, 0, 0}, {3, 4, 2, 9}, {7, 7, 0, 799}, {300, 300, 400, 400}, {599, 599, 799, 799}};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].top, want[i].top) << "band " << i;
        EXPECT_EQ(bands[i].bottom, want[i].bottom) << "band " << i;
        EXPECT_EQ(bands[i].left, want[i].left) << "band " << i;
        EXPECT_EQ(bands[i].right, want[i].right) << "band " << i;
    }
}

TEST(ShownPicture, TheSamePictureAgainChangesNothingAndAllTakesEveryRowWhole) {
    platform::ShownPicture shown;
    shown.Open(Width, Height);
    const std::vector<std::uint32_t> picture = RandomPicture(2);
    ASSERT_TRUE(shown.TakeChanges(picture.data(), false));
    EXPECT_FALSE(shown.TakeChanges(picture.data(), false));
    EXPECT_TRUE(shown.ChangedBands().empty());
    EXPECT_TRUE(shown.TakeChanges(picture.data(), true));
    for (int y = 0; y < Height; ++y) {
        EXPECT_EQ(shown.Changes().spans[y].first, 0) << "row " << y;
        EXPECT_EQ(shown.Changes().spans[y].last, Width - 1) << "row " << y;
    }
    const std::vector<platform::Band>& bands = shown.ChangedBands();
    ASSERT_EQ(bands.size(), 1U);
    EXPECT_EQ(bands[0].bottom, Height - 1);
}

// Only the columns that changed are written: the rest of the output keeps what it had.
TEST(ShownPicture, CopiesOnlyTheChangedColumnsToAnOutputOfItsOwnPitch) {
    platform::ShownPicture shown;
    shown.Open(Width, Height);
    std::vector<std::uint32_t> picture = RandomPicture(3);
    shown.TakeChanges(picture.data(), false);
    At(picture, 10, 20) = 0x123456u;
    At(picture, 30, 20) = 0x654321u;
    At(picture, 799, 599) = 0xABCDEFu;
    shown.TakeChanges(picture.data(), false);
    constexpr int Pitch = 1000;
    constexpr std::uint32_t Untouched = 0xFF00FF00u;
    std::vector<std::uint32_t> output(static_cast<std::size_t>(Pitch) * Height, Untouched);
    shown.CopyChanged(output.data(), Pitch);
    int written = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Pitch; ++x) {
            const std::uint32_t got = output[static_cast<std::size_t>(x + y * Pitch)];
            const bool inside = (y == 20 && x >= 10 && x <= 30) || (y == 599 && x == 799);
            if (inside) {
                EXPECT_EQ(got, At(picture, x, y)) << x << "," << y;
                ++written;
            } else {
                ASSERT_EQ(got, Untouched) << x << "," << y;
            }
        }
    EXPECT_EQ(written, 22);
}

// Changes far apart in one row take the blocks that hold them and no others; the runs they make keep to
// the row's span, and only they are copied out.
TEST(ShownPicture, TakesTheBlocksThatChangedAndCopiesOnlyThose) {
    platform::ShownPicture shown;
    shown.Open(Width, Height);
    std::vector<std::uint32_t> picture = RandomPicture(4);
    shown.TakeChanges(picture.data(), false);
    At(picture, 5, 9) ^= 1u;
    At(picture, 17, 9) ^= 1u;
    At(picture, 700, 9) ^= 1u;
    At(picture, 799, 599) ^= 1u;
    ASSERT_TRUE(shown.TakeChanges(picture.data(), false));
    const platform::RowChanges changes = shown.Changes();
    ASSERT_EQ(changes.blockWords, 1);
    EXPECT_EQ(changes.blocks[9], std::uint64_t{1} | std::uint64_t{1} << 1 | std::uint64_t{1} << (700 / 16));
    EXPECT_EQ(changes.blocks[599], std::uint64_t{1} << (799 / 16));
    EXPECT_EQ(changes.blocks[10], 0U);
    std::vector<std::pair<int, int>> runs;
    platform::ForEachRun(changes, 9, [&runs](int first, int last) { runs.emplace_back(first, last); });
    const std::vector<std::pair<int, int>> want{{5, 31}, {688, 700}};
    EXPECT_EQ(runs, want);
    constexpr std::uint32_t Untouched = 0xFF00FF00u;
    std::vector<std::uint32_t> output(static_cast<std::size_t>(Width) * Height, Untouched);
    shown.CopyChanged(output.data(), Width);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool copied = (y == 9 && ((x >= 5 && x <= 31) || (x >= 688 && x <= 700))) || (y == 599 && x == 799);
            ASSERT_EQ(output[static_cast<std::size_t>(x + y * Width)], copied ? At(picture, x, y) : Untouched)
                << x << "," << y;
        }
}

// A picture whose width is no whole number of blocks: its last, short block is compared and taken too.
TEST(ShownPicture, ComparesTheShortBlockAtTheEndOfARow) {
    constexpr int Narrow = 37;
    platform::ShownPicture shown;
    shown.Open(Narrow, 3);
    std::vector<std::uint32_t> picture(Narrow * 3, 7u);
    shown.TakeChanges(picture.data(), false);
    picture[Narrow + 36] = 8u;
    ASSERT_TRUE(shown.TakeChanges(picture.data(), false));
    EXPECT_EQ(shown.Changes().spans[1].first, 36);
    EXPECT_EQ(shown.Changes().spans[1].last, 36);
    EXPECT_EQ(shown.Changes().blocks[1], std::uint64_t{1} << 2);
    EXPECT_GT(shown.Changes().spans[0].first, shown.Changes().spans[0].last);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), shown.Pixels()));
}

struct Joining {
    const char* what;
    std::vector<Change> rows;
    std::vector<platform::Band> bands;
};

// Rows join the band above them only where that sends fewer unchanged pixels than a rectangle costs.
TEST(BandList, ARowJoinsTheBandAboveWhereThatCostsLessThanAnotherRectangle) {
    const int wide = platform::RectanglePixels;
    const Joining cases[] = {
        {"the same columns", {{0, 10, 20}, {1, 10, 20}, {2, 10, 20}}, {{0, 2, 10, 20}}},
        {"a row between", {{0, 10, 20}, {2, 10, 20}}, {{0, 0, 10, 20}, {2, 2, 10, 20}}},
        {"a little wider", {{0, 10, 20}, {1, 5, 25}}, {{0, 1, 5, 25}}},
        // The first row would send as many unchanged pixels as a rectangle costs: no.
        {"much wider", {{0, 0, 0}, {1, 0, wide}}, {{0, 0, 0, 0}, {1, 1, 0, wide}}},
        {"just narrow enough", {{0, 0, 0}, {1, 0, wide - 1}}, {{0, 1, 0, wide - 1}}},
        // Far apart in the row, each pays for the gap between them.
        {"apart", {{0, 0, 10}, {1, 2000, 2010}}, {{0, 0, 0, 10}, {1, 1, 2000, 2010}}},
    };
    for (const Joining& c : cases) {
        platform::BandList list;
        for (const Change& row : c.rows) list.Add(row.y, {row.first, row.last});
        const std::vector<platform::Band>& got = list.Bands();
        ASSERT_EQ(got.size(), c.bands.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].top, c.bands[i].top) << c.what;
            EXPECT_EQ(got[i].bottom, c.bands[i].bottom) << c.what;
            EXPECT_EQ(got[i].left, c.bands[i].left) << c.what;
            EXPECT_EQ(got[i].right, c.bands[i].right) << c.what;
        }
    }
}

}  // namespace
