// The picture as a display shows it, and what changed in a new frame: the SDL window and the web page
// compare each frame with it and send on only what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Columns first..last of one row; none while first > last.
struct Span {
    int first;
    int last;
};
constexpr Span NoSpan{1 << 30, -1};

// Rows are compared, copied and scaled in blocks of this many columns, a cache line of pixels.
constexpr int BlockPixels = 16;
// The words of a row's block mask (bit b of word w: block 64w + b) for a row of that many columns.
constexpr int BlockWords(int width) { return (width + 64 * BlockPixels - 1) / (64 * BlockPixels); }

// What changed in each row of a picture: the columns from its first to its last changed pixel, and, where
// known, which blocks of those changed (BlockWords(width) words a row); else every block of the span.
struct RowChanges {
    RowChanges(const Span* spans_, const std::uint64_t* blocks_ = nullptr, int blockWords_ = 0)
        : spans(spans_), blocks(blocks_), blockWords(blockWords_) {}
    const Span* spans;
    const std::uint64_t* blocks;
    int blockWords;
};

// Calls run(first, last) for each stretch of changed blocks of row y, as columns within its span.
template <typename Run>
void ForEachRun(const RowChanges& changes, int y, Run run) {
    const Span& span = changes.spans[y];
    if (span.first > span.last) return;
    if (changes.blocks == nullptr) {
        run(span.first, span.last);
        return;
    }
    const std::uint64_t* words = changes.blocks + static_cast<std::ptrdiff_t>(y) * changes.blockWords;
    const int lastBlock = span.last / BlockPixels;
    int block = span.first / BlockPixels;
    while (block <= lastBlock) {
        const int w = block / 64;
        const std::uint64_t ahead = words[w] >> (block % 64);
        if (ahead == 0) {
            block = (w + 1) * 64;
            continue;
        }
        block += __builtin_ctzll(ahead);
        if (block > lastBlock) break;
        int end = block;
        while (end + 1 <= lastBlock && (words[(end + 1) / 64] >> ((end + 1) % 64) & 1u) != 0) ++end;
        run(block == span.first / BlockPixels ? span.first : block * BlockPixels,
            end == lastBlock ? span.last : end * BlockPixels + BlockPixels - 1);
        block = end + 1;
    }
}

// Rows top..bottom, columns left..right, all inclusive.
struct Band {
    int top;
    int bottom;
    int left;
    int right;
};

// One more rectangle costs whoever receives them (an X server, a canvas) about what this many more pixels
// in one it takes anyway.
constexpr int RectanglePixels = 1024;

// The changed spans of rows, from the top down, as the rectangles to send: a row joins the band just above
// it where that sends fewer pixels that did not change than one more rectangle costs.
class BandList {
public:
    void Clear() { bands_.clear(); }
    void Reserve(int rows) { bands_.reserve(static_cast<std::size_t>(rows)); }
    void Add(int y, const Span& span);
    const std::vector<Band>& Bands() const { return bands_; }

private:
    std::vector<Band> bands_;
};

// The picture shown, on large pages like the frame buffer it is compared with.
class ShownPicture {
public:
    void Open(int width, int height);
    // Compares each row of pixels with the picture shown and takes the blocks that changed into it; every
    // row when all is set. False when nothing changed.
    bool TakeChanges(const std::uint32_t* pixels, bool all);
    const std::uint32_t* Pixels() const { return pixels_; }
    // Of each row, what the last TakeChanges took.
    RowChanges Changes() const { return {changed_.data(), blocks_.data(), blockWords_}; }
    // The changed rows as rectangles, a band of rows each.
    const std::vector<Band>& ChangedBands();
    // The changed blocks of each row copied to row y of output, at output + y * outputPitch words.
    void CopyChanged(std::uint32_t* output, std::ptrdiff_t outputPitch) const;

private:
    int width_ = 0;
    int height_ = 0;
    int blockWords_ = 0;
    std::unique_ptr<std::uint32_t[]> storage_;  // pixels_ lies on a large page inside it
    std::uint32_t* pixels_ = nullptr;
    std::vector<Span> changed_;
    std::vector<std::uint64_t> blocks_;
    BandList bands_;
};

}  // namespace platform
