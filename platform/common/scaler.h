// The even, crisp scaling of the picture to any display: plain C++ that the SDL window's surface, the web
// page, the tests and the benchmarks share.
//
// Each display pixel takes the area it covers of the picture (the picture enlarged by the next whole
// number with nearest pixels, then reduced smoothly), so that every picture pixel covers the same area
// and, enlarged, no display pixel mixes more than two neighbours per axis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/shown_picture.h"

namespace platform {

// One axis: for each output pixel the source pixels it covers, with weights 0..256 that sum to 256.
struct Axis {
    std::vector<int> first;              // the first source pixel of each output pixel
    std::vector<int> start;              // where its weights begin in weights; start[size] ends the last
    std::vector<std::uint16_t> weights;  // the weight of each covered source pixel, in order
    std::vector<int> firstOut;           // of each source pixel, the first and last output pixel it reaches
    std::vector<int> lastOut;
};
Axis MakeAxis(int from, int to);

// Scales a picture of sourceWidth x sourceHeight words onto an output of the fitted size, row by row, working
// out again only the output that changed. The four bytes of a word are weighted alike, whatever they hold.
//
// A picture row is first scaled across (widened), then output rows mix the widened rows they cover. An
// output row that takes a single picture row is that row widened: the widening is written straight into
// it, and the output rows on either side mix from it, so such a picture row is widened only where it
// changed. The others are widened into a few rows kept aside, where the output rows they reach need them.
class Scaler {
public:
    void Resize(int sourceWidth, int sourceHeight, int outputWidth, int outputHeight);
    // Works out the output again where the picture changed: changed are the columns of each source row that
    // differ from the picture scaled before (or all, after Resize). Writes the output rows that change,
    // row y at output + y * outputPitch (in words), and returns the rectangles it changed.
    const std::vector<Band>& Update(const std::uint32_t* picture, const RowChanges& changed, std::uint32_t* output,
                                    std::ptrdiff_t outputPitch);

private:
    // Source columns first..last of one source row into its widened row: the output columns they reach
    // (and the copies of the pixel before them, unchanged).
    void Widen(const std::uint32_t* source, int first, int last, std::uint32_t* widened) const;
    std::uint32_t* KeptRow(int r) {
        return &kept_[static_cast<std::size_t>(r % keptRows_) * static_cast<std::size_t>(outputWidth_)];
    }
    // Output columns first..last of output row y, into to, from the widened rows it covers.
    void MixDown(int y, int first, int last, const std::uint32_t* const* rows, std::uint32_t* to) const;

    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    Axis columns_;
    Axis rows_;
    // Enlarged across, the same as columns_ by source pixel: the first output pixel wholly inside it, how
    // many are, and its weight in the pixel after them that it shares with the next (0: none).
    std::vector<int> runStart_;
    std::vector<std::uint16_t> runCopies_;
    std::vector<std::uint16_t> runEdge_;
    bool twoCopiesAtMost_ = false;
    // Of each source row, the output rows that take it alone: the first of them and how many.
    std::vector<int> soleFirst_;
    std::vector<int> soleCount_;
    // The widened rows of the last keptRows_ source rows that have no such output row: as many as one
    // output row mixes.
    int keptRows_ = 1;
    std::vector<std::uint32_t> kept_;
    std::vector<const std::uint32_t*> mixed_;  // the widened rows an output row mixes
    // Of each output row, the columns to work out again: from the first to the last, and the blocks.
    std::vector<Span> outputSpans_;
    int outputBlockWords_ = 0;
    std::vector<std::uint64_t> outputBlocks_;
    std::vector<std::uint64_t> needed_;  // one row's worth of blocks
    BandList bands_;
};

}  // namespace platform
