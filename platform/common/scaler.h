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
class Scaler {
public:
    void Resize(int sourceWidth, int sourceHeight, int outputWidth, int outputHeight);
    // Works out the output again where the picture changed: changed[r] are the columns of source row r that
    // differ from the picture scaled before (or all, after Resize). Writes the output rows that change,
    // row y at output + y * outputPitch (in words), and returns what it wrote as bands of consecutive rows.
    const std::vector<Band>& Update(const std::uint32_t* picture, const Span* changed, std::uint32_t* output,
                                    std::ptrdiff_t outputPitch);

private:
    // Columns span of source row r into its widened row.
    void WidenRow(const std::uint32_t* source, int r, const Span& span);
    std::uint32_t* WidenedRow(int r) {
        return &widened_[static_cast<std::size_t>(r % keptRows_) * static_cast<std::size_t>(outputWidth_)];
    }
    // Output row y from the widened rows it covers, where a changed row reaches it.
    void MixDown(int y, std::uint32_t* output, std::ptrdiff_t outputPitch);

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
    // The last keptRows_ source rows scaled across, outputWidth words each: as many as one output row mixes.
    int keptRows_ = 1;
    std::vector<std::uint32_t> widened_;
    std::vector<const std::uint32_t*> mixed_;  // the widened rows an output row mixes
    std::vector<Span> outputSpans_;            // of each output row, the columns to work out again
    BandList bands_;
};

}  // namespace platform
