#include "platform/common/scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// The weighted sum of n pixels pixel(0) .. pixel(n - 1), each of the four bytes alike: red and blue in one
// word, the top byte and green in another; no sum reaches 65536 in its lane, since the weights add up to 256.
template <typename Pixel>
std::uint32_t Mix(Pixel pixel, const std::uint16_t* weights, int n) {
    std::uint32_t redBlue = 0x00800080u;
    std::uint32_t topGreen = 0x00800080u;
    for (int k = 0; k < n; ++k) {
        const std::uint32_t p = pixel(k);
        redBlue += (p & 0x00FF00FFu) * weights[k];
        topGreen += (p >> 8 & 0x00FF00FFu) * weights[k];
    }
    return (redBlue >> 8 & 0x00FF00FFu) | (topGreen & 0xFF00FF00u);
}

// The commonest case, two pixels: a weight for the first, the rest for the second.
inline std::uint32_t Mix2(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t rest = 256 - weight;
    const std::uint32_t redBlue = 0x00800080u + (a & 0x00FF00FFu) * weight + (b & 0x00FF00FFu) * rest;
    const std::uint32_t topGreen = 0x00800080u + (a >> 8 & 0x00FF00FFu) * weight + (b >> 8 & 0x00FF00FFu) * rest;
    return (redBlue >> 8 & 0x00FF00FFu) | (topGreen & 0xFF00FF00u);
}

// Row a weighted by weight and row b by the rest, for count pixels.
void MixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int count, std::uint32_t weight) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at once, each channel in a 16-bit lane.
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i second = _mm_set1_epi16(static_cast<short>(256 - weight));
    const __m128i half = _mm_set1_epi16(128);
    for (; x + 4 <= count; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i low =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), first),
                                                       _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), second)),
                                         half),
                           8);
        const __m128i high =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), first),
                                                       _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), second)),
                                         half),
                           8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) out[x] = Mix2(a[x], b[x], weight);
}

void Widen(Span& span, const Span& by) {
    span.first = std::min(span.first, by.first);
    span.last = std::max(span.last, by.last);
}

}  // namespace

Axis MakeAxis(int from, int to) {
    Axis axis;
    axis.first.resize(static_cast<std::size_t>(to));
    axis.start.reserve(static_cast<std::size_t>(to) + 1);
    axis.firstOut.assign(static_cast<std::size_t>(from), to);
    axis.lastOut.assign(static_cast<std::size_t>(from), -1);
    std::vector<double> share;
    for (int i = 0; i < to; ++i) {
        // Output pixel i covers source [i * from / to, (i + 1) * from / to).
        const double begin = static_cast<double>(i) * from / to;
        const double end = static_cast<double>(i + 1) * from / to;
        const int first = static_cast<int>(std::floor(begin));
        const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
        share.clear();
        for (int j = first; j <= last; ++j)
            share.push_back((std::min(end, j + 1.0) - std::max(begin, static_cast<double>(j))) / (end - begin));
        // Weights in 256ths that add up to 256 exactly: the largest remainders get the spare units.
        std::vector<int> units(share.size());
        int spare = 256;
        for (std::size_t k = 0; k < share.size(); ++k) spare -= units[k] = static_cast<int>(std::floor(share[k] * 256));
        while (spare > 0) {
            std::size_t best = 0;
            for (std::size_t k = 1; k < share.size(); ++k)
                if (share[k] * 256 - units[k] > share[best] * 256 - units[best]) best = k;
            ++units[best];
            share[best] = units[best] / 256.0;  // taken: its remainder is gone
            --spare;
        }
        // A sliver at the start too thin to weigh is left out.
        std::size_t k = 0;
        while (units[k] == 0) ++k;
        int j = first + static_cast<int>(k);
        axis.first[static_cast<std::size_t>(i)] = j;
        axis.start.push_back(static_cast<int>(axis.weights.size()));
        for (; k < units.size() && units[k] > 0; ++k, ++j) {
            axis.weights.push_back(static_cast<std::uint16_t>(units[k]));
            axis.firstOut[static_cast<std::size_t>(j)] = std::min(axis.firstOut[static_cast<std::size_t>(j)], i);
            axis.lastOut[static_cast<std::size_t>(j)] = i;
        }
    }
    axis.start.push_back(static_cast<int>(axis.weights.size()));
    return axis;
}

void Scaler::Resize(int sourceWidth, int sourceHeight, int outputWidth, int outputHeight) {
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    columns_ = MakeAxis(sourceWidth, outputWidth);
    rows_ = MakeAxis(sourceHeight, outputHeight);
    keptRows_ = 1;
    for (int y = 0; y < outputHeight; ++y)
        keptRows_ = std::max(keptRows_,
                             rows_.start[static_cast<std::size_t>(y) + 1] - rows_.start[static_cast<std::size_t>(y)]);
    widened_.assign(static_cast<std::size_t>(keptRows_) * static_cast<std::size_t>(outputWidth), 0);
    mixed_.resize(static_cast<std::size_t>(keptRows_));
    runStart_.clear();
    runCopies_.clear();
    runEdge_.clear();
    if (outputWidth >= sourceWidth) {
        runStart_.assign(static_cast<std::size_t>(sourceWidth), 0);
        runCopies_.assign(static_cast<std::size_t>(sourceWidth), 0);
        runEdge_.assign(static_cast<std::size_t>(sourceWidth), 0);
        for (int i = outputWidth - 1; i >= 0; --i) {
            const std::size_t j = static_cast<std::size_t>(columns_.first[static_cast<std::size_t>(i)]);
            const int begin = columns_.start[static_cast<std::size_t>(i)];
            if (columns_.start[static_cast<std::size_t>(i) + 1] - begin == 2) {
                runEdge_[j] = columns_.weights[static_cast<std::size_t>(begin)];
            } else {
                ++runCopies_[j];
                runStart_[j] = i;
            }
        }
        twoCopiesAtMost_ = *std::max_element(runCopies_.begin(), runCopies_.end()) <= 2;
        // A pixel that only shares output pixels with its neighbours starts where its shared one is.
        for (std::size_t j = 0; j < runStart_.size(); ++j)
            if (runCopies_[j] == 0)
                runStart_[j] = j == 0 ? 0 : runStart_[j - 1] + runCopies_[j - 1] + (runEdge_[j - 1] != 0);
    }
    outputSpans_.assign(static_cast<std::size_t>(outputHeight), NoSpan);
    bands_.Reserve(outputHeight);
}

void Scaler::WidenRow(const std::uint32_t* source, int r, const Span& span) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    std::uint32_t* widened = WidenedRow(r);
    if (!runStart_.empty()) {
        // Enlarged, pixel by pixel of the source: its copies, then the one it shares with the next. Below
        // three times, two copies are written whatever the count: a second that is not one is written
        // over by what follows it, all but for the last pixel.
        int j = std::max(0, span.first - 1);
        if (twoCopiesAtMost_) {
            for (; j < span.last; ++j) {
                const std::uint32_t pixel = source[j];
                std::uint32_t* to = widened + runStart_[at(j)];
                to[0] = pixel;
                to[1] = pixel;
                if (runEdge_[at(j)] != 0) to[runCopies_[at(j)]] = Mix2(pixel, source[j + 1], runEdge_[at(j)]);
            }
        }
        for (; j <= span.last; ++j) {
            const std::uint32_t pixel = source[j];
            std::uint32_t* to = widened + runStart_[at(j)];
            for (int c = 0; c < runCopies_[at(j)]; ++c) *to++ = pixel;
            if (runEdge_[at(j)] != 0) *to = Mix2(pixel, source[j + 1], runEdge_[at(j)]);
        }
        return;
    }
    for (int i = columns_.firstOut[at(span.first)]; i <= columns_.lastOut[at(span.last)]; ++i) {
        const int begin = columns_.start[at(i)];
        const std::uint32_t* from = source + columns_.first[at(i)];
        widened[i] =
            Mix([from](int k) { return from[k]; }, &columns_.weights[at(begin)], columns_.start[at(i) + 1] - begin);
    }
}

void Scaler::MixDown(int y, std::uint32_t* output, std::ptrdiff_t outputPitch) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    Span& out = outputSpans_[at(y)];
    if (out.first > out.last) return;
    const int begin = rows_.start[at(y)];
    const int n = rows_.start[at(y) + 1] - begin;
    const int first = rows_.first[at(y)];
    std::uint32_t* to = output + y * outputPitch;
    if (n == 1) {
        std::memcpy(to + out.first, WidenedRow(first) + out.first, at(out.last - out.first + 1) * sizeof *to);
    } else if (n == 2) {
        MixRows(WidenedRow(first) + out.first, WidenedRow(first + 1) + out.first, to + out.first,
                out.last - out.first + 1, rows_.weights[at(begin)]);
    } else {
        for (int k = 0; k < n; ++k) mixed_[at(k)] = WidenedRow(first + k);
        const std::uint16_t* weights = &rows_.weights[at(begin)];
        const std::uint32_t* const* mixed = mixed_.data();
        for (int x = out.first; x <= out.last; ++x) to[x] = Mix([mixed, x](int k) { return mixed[k][x]; }, weights, n);
    }
    bands_.Add(y, out);
    out = NoSpan;
}

// First what each output row must work out again; then row by row of the source, the columns of it that those
// output rows need widened, and at once every output row whose last source row it is, while the widened rows
// it mixes are still in the cache.
const std::vector<Band>& Scaler::Update(const std::uint32_t* picture, const Span* changed, std::uint32_t* output,
                                        std::ptrdiff_t outputPitch) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    bands_.Clear();
    for (int r = 0; r < sourceHeight_; ++r) {
        const Span& span = changed[r];
        if (span.first > span.last) continue;
        const Span out{columns_.firstOut[at(span.first)], columns_.lastOut[at(span.last)]};
        for (int reached = rows_.firstOut[at(r)]; reached <= rows_.lastOut[at(r)]; ++reached)
            Widen(outputSpans_[at(reached)], out);
    }
    int y = 0;
    for (int r = 0; r < sourceHeight_; ++r) {
        Span needed = NoSpan;
        for (int reached = rows_.firstOut[at(r)]; reached <= rows_.lastOut[at(r)]; ++reached)
            Widen(needed, outputSpans_[at(reached)]);
        if (needed.first <= needed.last) {
            const int last = needed.last;
            WidenRow(picture + static_cast<std::ptrdiff_t>(r) * sourceWidth_, r,
                     {columns_.first[at(needed.first)],
                      columns_.first[at(last)] + columns_.start[at(last) + 1] - columns_.start[at(last)] - 1});
        }
        for (; y < outputHeight_ && rows_.first[at(y)] + rows_.start[at(y) + 1] - rows_.start[at(y)] - 1 <= r; ++y)
            MixDown(y, output, outputPitch);
    }
    return bands_.Bands();
}

}  // namespace platform
