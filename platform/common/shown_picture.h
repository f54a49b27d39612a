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

// Rows top..bottom, columns left..right, all inclusive.
struct Band {
    int top;
    int bottom;
    int left;
    int right;
};
// Row y, columns span, into the last band where it follows it, else into a band of its own.
void AddToBands(std::vector<Band>& bands, int y, const Span& span);

// The picture shown, on large pages like the frame buffer it is compared with.
class ShownPicture {
public:
    void Open(int width, int height);
    // Compares each row of pixels with the picture shown and takes the columns that changed into it; every
    // row when all is set. False when nothing changed.
    bool TakeChanges(const std::uint32_t* pixels, bool all);
    const std::uint32_t* Pixels() const { return pixels_; }
    // Of each row, the columns the last TakeChanges took; none while first > last.
    const Span* Changed() const { return changed_.data(); }
    // The changed rows as bands of consecutive rows, across the columns that changed in them.
    const std::vector<Band>& ChangedBands();
    // The changed columns of each row copied to row y of output, at output + y * outputPitch words.
    void CopyChanged(std::uint32_t* output, std::ptrdiff_t outputPitch) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<std::uint32_t[]> storage_;  // pixels_ lies on a large page inside it
    std::uint32_t* pixels_ = nullptr;
    std::vector<Span> changed_;
    std::vector<Band> bands_;
};

}  // namespace platform
