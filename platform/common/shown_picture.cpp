/*
 * Keeps a copy of the picture last shown and finds, row by row, which columns of a new frame
 * differ from it. TakeChanges compares a frame with the copy, updates the copy and leaves one span
 * per row; ChangedBands and CopyChanged then read those spans, so they describe the latest
 * TakeChanges. Open must come first, since it allocates the copy and sizes the spans.
 */
#include "platform/common/shown_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/system.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace platform {
namespace {

// Whether two rows hold the same words. WebAssembly's C library compares byte by byte: there, 16 bytes at
// a time.
bool SameRow(const std::uint32_t* a, const std::uint32_t* b, std::size_t words) {
#if defined(__wasm_simd128__)
    std::size_t i = 0;
    for (; i + 4 <= words; i += 4)
        if (!wasm_i32x4_all_true(wasm_i32x4_eq(wasm_v128_load(a + i), wasm_v128_load(b + i)))) return false;
    for (; i < words; ++i)
        if (a[i] != b[i]) return false;
    return true;
#else
    return std::memcmp(a, b, words * sizeof *a) == 0;
#endif
}

}  // namespace

// Rows must arrive from the top down, as only the last band can grow. A joined band takes the
// union of the columns: row 3 with 10..20 and row 4 with 5..12 give rows 3..4, columns 5..20. A
// skipped row starts a new band.
void AddToBands(std::vector<Band>& bands, int y, const Span& span) {
    if (!bands.empty() && bands.back().bottom == y - 1) {
        Band& band = bands.back();
        band.bottom = y;
        band.left = std::min(band.left, span.first);
        band.right = std::max(band.right, span.last);
    } else {
        bands.push_back({y, y, span.first, span.last});
    }
}

void ShownPicture::Open(int width, int height) {
    width_ = width;
    height_ = height;
    const std::size_t words = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    constexpr std::size_t PageWords = LargePageBytes / sizeof(std::uint32_t);
    // Whole large pages, left untouched until advised: new leaves the words uninitialised.
    storage_.reset(new std::uint32_t[(words + PageWords - 1) / PageWords * PageWords + PageWords]);
    const auto at = reinterpret_cast<std::uintptr_t>(storage_.get());
    // The outer remainder turns a full page of offset into 0 when the block is already aligned.
    // The spare page allocated above leaves room for this shift.
    pixels_ = storage_.get() + (LargePageBytes - at % LargePageBytes) % LargePageBytes / sizeof(std::uint32_t);
    PreferLargePages(pixels_, words * sizeof(std::uint32_t));
    std::memset(pixels_, 0, words * sizeof(std::uint32_t));
    // Until the first TakeChanges every row counts as changed over its whole width.
    changed_.assign(static_cast<std::size_t>(height), Span{0, width - 1});
    bands_.reserve(static_cast<std::size_t>(height));
}

bool ShownPicture::TakeChanges(const std::uint32_t* pixels, bool all) {
    bool any = false;
    const std::size_t width = static_cast<std::size_t>(width_);
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* now = pixels + static_cast<std::size_t>(y) * width;
        std::uint32_t* shown = pixels_ + static_cast<std::size_t>(y) * width;
        Span& span = changed_[static_cast<std::size_t>(y)];
        span = {0, width_ - 1};
        if (!all) {
            // Unequal rows differ in at least one word, which is what stops the two searches below
            // before they leave the row.
            if (SameRow(shown, now, width)) {
                span = {width_, -1};
                continue;
            }
            while (shown[span.first] == now[span.first]) ++span.first;
            while (shown[span.last] == now[span.last]) --span.last;
        }
        std::memcpy(shown + span.first, now + span.first,
                    static_cast<std::size_t>(span.last - span.first + 1) * sizeof *now);
        any = true;
    }
    return any;
}

const std::vector<Band>& ShownPicture::ChangedBands() {
    bands_.clear();
    for (int y = 0; y < height_; ++y) {
        const Span& span = changed_[static_cast<std::size_t>(y)];
        if (span.first <= span.last) AddToBands(bands_, y, span);
    }
    return bands_;
}

// Only the changed spans are written, so output must already hold the previous picture everywhere
// else.
void ShownPicture::CopyChanged(std::uint32_t* output, std::ptrdiff_t outputPitch) const {
    for (int y = 0; y < height_; ++y) {
        const Span& span = changed_[static_cast<std::size_t>(y)];
        if (span.first <= span.last)
            std::memcpy(output + y * outputPitch + span.first,
                        pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + span.first,
                        static_cast<std::size_t>(span.last - span.first + 1) * sizeof *output);
    }
}

}  // namespace platform
