// Even, crisp scaling of the picture to any display: a whole-number scale where one fills the display
// nearly, else each screen pixel takes the area it covers of the picture (the picture enlarged by the next
// whole number with nearest pixels, then reduced smoothly), so that every picture pixel covers the same
// area and, enlarged, no screen pixel mixes more than two neighbours per axis.
#pragma once

#include <cstdint>
#include <vector>

namespace sdl {

// Where a picture lies on a display of displayWidth x displayHeight pixels, centred with its aspect kept.
struct Fit {
    int x;
    int y;
    int width;
    int height;
    int wholeScale;  // the whole-number scale used, or 0 where the picture is scaled smoothly
};
Fit FitPicture(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight);

// Columns first..last of one row; none while first > last.
struct Span {
    int first;
    int last;
};

// One axis: for each output pixel the source pixels it covers, with weights 0..256 that sum to 256.
struct Axis {
    std::vector<int> first;              // the first source pixel of each output pixel
    std::vector<int> start;              // where its weights begin in weights; start[size] ends the last
    std::vector<std::uint16_t> weights;  // the weight of each covered source pixel, in order
    std::vector<int> firstOut;           // of each source pixel, the first and last output pixel it reaches
    std::vector<int> lastOut;
};
Axis MakeAxis(int from, int to);

// Scales a picture of sourceWidth x sourceHeight words onto an output of the fitted size, row by row, keeping
// each scaled source row so that only what changed is worked out again.
class Scaler {
public:
    void Resize(int sourceWidth, int sourceHeight, int outputWidth, int outputHeight);
    // Works out the output again where the picture changed: changed[r] are the columns of source row r that
    // differ from the picture scaled before (or all, after Resize). Writes the output rows that change,
    // row y at output + y * outputPitch (in words), and returns them as bands of rows, first..last.
    const std::vector<Span>& Update(const std::uint32_t* picture, const Span* changed, std::uint32_t* output,
                                    std::ptrdiff_t outputPitch);

private:
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    Axis columns_;
    Axis rows_;
    std::vector<std::uint32_t> widened_;  // each source row scaled across, outputWidth words
    std::vector<Span> outputSpans_;       // of each output row, the columns to work out again
    std::vector<Span> bands_;
};

}  // namespace sdl
