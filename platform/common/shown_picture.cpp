#include "platform/common/shown_picture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Of n pixels from a and b, one bit for each that differs.
std::uint32_t DifferingPixels(const std::uint32_t* a, const std::uint32_t* b, int n) {
    std::uint32_t differ = 0;
    for (int k = 0; k < n; ++k) differ |= static_cast<std::uint32_t>(a[k] != b[k]) << k;
    return differ;
}

// The same for a whole block, first tested for any difference at all, a vector or two pixels at a time.
std::uint32_t DifferingBlockPixels(const std::uint32_t* a, const std::uint32_t* b) {
    static_assert(BlockPixels == 16, "a block is four vectors of four pixels");
#if defined(__SSE2__)
    const auto load = [](const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const __m128i e0 = _mm_cmpeq_epi32(load(a), load(b));
    const __m128i e1 = _mm_cmpeq_epi32(load(a + 4), load(b + 4));
    const __m128i e2 = _mm_cmpeq_epi32(load(a + 8), load(b + 8));
    const __m128i e3 = _mm_cmpeq_epi32(load(a + 12), load(b + 12));
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3))) == 0xFFFF) return 0;
    const auto equal = [](__m128i e) { return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(e))); };
    return ~(equal(e0) | equal(e1) << 4 | equal(e2) << 8 | equal(e3) << 12) & 0xFFFFu;
#else
    std::uint64_t any = 0;
    for (int k = 0; k < BlockPixels; k += 2) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + k, sizeof x);
        std::memcpy(&y, b + k, sizeof y);
        any |= x ^ y;
    }
    return any == 0 ? 0 : DifferingPixels(a, b, BlockPixels);
#endif
}

}  // namespace

void BandList::Add(int y, const Span& span) {
    if (!bands_.empty() && bands_.back().bottom == y - 1) {
        Band& band = bands_.back();
        const int left = std::min(band.left, span.first);
        const int right = std::max(band.right, span.last);
        const long long rows = y - band.top;
        // What joining sends more than the row's own span: the band widened, and the row widened to it.
        const long long more = static_cast<long long>(right - left - band.right + band.left) * rows + (right - left) -
                               (span.last - span.first);
        if (more < RectanglePixels) {
            band = {band.top, y, left, right};
            return;
        }
    }
    bands_.push_back({y, y, span.first, span.last});
}

void ShownPicture::Open(int width, int height) {
    width_ = width;
    height_ = height;
    blockWords_ = BlockWords(width);
    const std::size_t words = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    constexpr std::size_t PageWords = LargePageBytes / sizeof(std::uint32_t);
    // Whole large pages, left untouched until advised: new leaves the words uninitialised.
    storage_.reset(new std::uint32_t[(words + PageWords - 1) / PageWords * PageWords + PageWords]);
    const auto at = reinterpret_cast<std::uintptr_t>(storage_.get());
    pixels_ = storage_.get() + (LargePageBytes - at % LargePageBytes) % LargePageBytes / sizeof(std::uint32_t);
    PreferLargePages(pixels_, words * sizeof(std::uint32_t));
    std::memset(pixels_, 0, words * sizeof(std::uint32_t));
    changed_.assign(static_cast<std::size_t>(height), Span{0, width - 1});
    blocks_.assign(static_cast<std::size_t>(height) * static_cast<std::size_t>(blockWords_), ~std::uint64_t{0});
    bands_.Reserve(height);
}

// Block by block, each compared and, where it differs, copied while it is in the cache; the row's span runs
// from the first differing pixel of its first changed block to the last of its last.
bool ShownPicture::TakeChanges(const std::uint32_t* pixels, bool all) {
    std::fill(blocks_.begin(), blocks_.end(), all ? ~std::uint64_t{0} : 0);
    const std::size_t width = static_cast<std::size_t>(width_);
    const int wholeBlocks = width_ / BlockPixels;
    bool any = false;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* now = pixels + static_cast<std::size_t>(y) * width;
        std::uint32_t* shown = pixels_ + static_cast<std::size_t>(y) * width;
        Span& span = changed_[static_cast<std::size_t>(y)];
        if (all) {
            std::memcpy(shown, now, width * sizeof *now);
            span = {0, width_ - 1};
            any = true;
            continue;
        }
        span = NoSpan;
        // Most rows of most frames are as shown: one whole-row compare is the quickest to say so.
        if (SameRow(shown, now, width)) continue;
        std::uint64_t* words = &blocks_[static_cast<std::size_t>(y) * static_cast<std::size_t>(blockWords_)];
        for (int block = 0; block * BlockPixels < width_; ++block) {
            const int x = block * BlockPixels;
            const int n = block < wholeBlocks ? BlockPixels : width_ - x;
            const std::uint32_t differ =
                n == BlockPixels ? DifferingBlockPixels(now + x, shown + x) : DifferingPixels(now + x, shown + x, n);
            if (differ == 0) continue;
            if (span.first > span.last) span.first = x + __builtin_ctz(differ);
            span.last = x + 31 - __builtin_clz(differ);
            words[block / 64] |= std::uint64_t{1} << (block % 64);
            std::memcpy(shown + x, now + x, static_cast<std::size_t>(n) * sizeof *now);
        }
        any = any || span.first <= span.last;
    }
    return any;
}

const std::vector<Band>& ShownPicture::ChangedBands() {
    bands_.Clear();
    for (int y = 0; y < height_; ++y) {
        const Span& span = changed_[static_cast<std::size_t>(y)];
        if (span.first <= span.last) bands_.Add(y, span);
    }
    return bands_.Bands();
}

void ShownPicture::CopyChanged(std::uint32_t* output, std::ptrdiff_t outputPitch) const {
    const RowChanges changes = Changes();
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* from = pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        std::uint32_t* to = output + y * outputPitch;
        ForEachRun(changes, y, [from, to](int first, int last) {
            std::memcpy(to + first, from + first, static_cast<std::size_t>(last - first + 1) * sizeof *to);
        });
    }
}

}  // namespace platform
