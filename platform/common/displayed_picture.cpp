#include "platform/common/displayed_picture.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace platform {
namespace {

std::uint32_t ToRgba(std::uint32_t pixel) {
    return 0xFF000000u | (pixel & 0x0000FF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
}

// The changed columns of each row of picture, width words a row, put in the canvas's order at output.
void ReorderChanged(const std::uint32_t* picture, int width, int height, const Span* changed, std::uint32_t* output,
                    std::ptrdiff_t outputPitch) {
    for (int y = 0; y < height; ++y) {
        const Span& span = changed[y];
        const std::uint32_t* from = picture + static_cast<std::ptrdiff_t>(y) * width;
        std::uint32_t* to = output + y * outputPitch;
        int x = span.first;
#if defined(__wasm_simd128__)
        // Four pixels at once: red and blue change places, and the top byte is opaque's, 255.
        const v128_t opaque = wasm_i32x4_splat(static_cast<int>(0xFF000000u));
        for (; x + 3 <= span.last; x += 4)
            wasm_v128_store(to + x, wasm_i8x16_shuffle(wasm_v128_load(from + x), opaque, 2, 1, 0, 19, 6, 5, 4, 23, 10,
                                                       9, 8, 27, 14, 13, 12, 31));
#endif
        for (; x <= span.last; ++x) to[x] = ToRgba(from[x]);
    }
}

}  // namespace

void DisplayedPicture::Open(int width, int height, DisplayOrder order) {
    width_ = width;
    height_ = height;
    order_ = order;
    fit_ = {0, 0, 0, 0, 0};
    shown_.Open(width, height);
    // The black picture shown before any, reordered.
    if (order == DisplayOrder::Rgba)
        reordered_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), ToRgba(0));
}

bool DisplayedPicture::Place(int displayWidth, int displayHeight) {
    const Fit fit = FitPicture(width_, height_, displayWidth, displayHeight);
    if (fit == fit_) return false;
    fit_ = fit;
    scaler_.Resize(width_, height_, fit.width, fit.height);
    return true;
}

// Unscaled, the changed rows go straight onto the display. In another order they are reordered on the way,
// the picture before it is scaled, as it holds fewer pixels than the display.
const std::vector<Band>& DisplayedPicture::Show(const std::uint32_t* pixels, bool all, std::uint32_t* output,
                                                std::ptrdiff_t outputPitch) {
    if (fit_.wholeScale == 1) return ShowUnscaled(pixels, all, output, outputPitch);
    if (!shown_.TakeChanges(pixels, all)) return none_;
    if (order_ == DisplayOrder::Xrgb) return scaler_.Update(shown_.Pixels(), shown_.Changed(), output, outputPitch);
    ReorderChanged(shown_.Pixels(), width_, height_, shown_.Changed(), reordered_.data(), width_);
    return scaler_.Update(reordered_.data(), shown_.Changed(), output, outputPitch);
}

const std::vector<Band>& DisplayedPicture::ShowUnscaled(const std::uint32_t* pixels, bool all, std::uint32_t* output,
                                                        std::ptrdiff_t outputPitch) {
    if (!shown_.TakeChanges(pixels, all)) return none_;
    if (order_ == DisplayOrder::Xrgb)
        shown_.CopyChanged(output, outputPitch);
    else
        ReorderChanged(shown_.Pixels(), width_, height_, shown_.Changed(), output, outputPitch);
    return shown_.ChangedBands();
}

}  // namespace platform
