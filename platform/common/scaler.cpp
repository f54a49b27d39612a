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

void Extend(Span& span, const Span& by) {
    span.first = std::min(span.first, by.first);
    span.last = std::max(span.last, by.last);
}

// Sets blocks first..last of a row's mask.
void SetBlocks(std::uint64_t* words, int first, int last) {
    while (first <= last) {
        const int bit = first % 64;
        const int count = std::min(64 - bit, last - first + 1);
        words[first / 64] |= (count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1) << bit;
        first += count;
    }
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
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    columns_ = MakeAxis(sourceWidth, outputWidth);
    rows_ = MakeAxis(sourceHeight, outputHeight);
    keptRows_ = 1;
    soleFirst_.assign(at(sourceHeight), -1);
    soleCount_.assign(at(sourceHeight), 0);
    for (int y = 0; y < outputHeight; ++y) {
        const int taps = rows_.start[at(y) + 1] - rows_.start[at(y)];
        keptRows_ = std::max(keptRows_, taps);
        if (taps != 1) continue;
        const std::size_t r = at(rows_.first[at(y)]);
        if (soleCount_[r]++ == 0) soleFirst_[r] = y;
    }
    kept_.assign(at(keptRows_) * at(outputWidth), 0);
    mixed_.resize(at(keptRows_));
    runStart_.clear();
    runCopies_.clear();
    runEdge_.clear();
    if (outputWidth >= sourceWidth) {
        runStart_.assign(at(sourceWidth), 0);
        runCopies_.assign(at(sourceWidth), 0);
        runEdge_.assign(at(sourceWidth), 0);
        for (int i = outputWidth - 1; i >= 0; --i) {
            const std::size_t j = at(columns_.first[at(i)]);
            const int begin = columns_.start[at(i)];
            if (columns_.start[at(i) + 1] - begin == 2) {
                runEdge_[j] = columns_.weights[at(begin)];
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
    outputSpans_.assign(at(outputHeight), NoSpan);
    outputBlockWords_ = BlockWords(outputWidth);
    outputBlocks_.assign(at(outputHeight) * at(outputBlockWords_), 0);
    needed_.assign(at(outputBlockWords_), 0);
    bands_.Reserve(outputHeight);
}

void Scaler::Widen(const std::uint32_t* source, int first, int last, std::uint32_t* widened) const {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    if (!runStart_.empty()) {
        // Enlarged, pixel by pixel of the source: its copies, then the one it shares with the next. Below
        // three times, two copies are written whatever the count: a second that is not one is written
        // over by what follows it, all but for the last pixel.
        int j = std::max(0, first - 1);
        if (twoCopiesAtMost_) {
            for (; j < last; ++j) {
                const std::uint32_t pixel = source[j];
                std::uint32_t* to = widened + runStart_[at(j)];
                to[0] = pixel;
                to[1] = pixel;
                if (runEdge_[at(j)] != 0) to[runCopies_[at(j)]] = Mix2(pixel, source[j + 1], runEdge_[at(j)]);
            }
        }
        for (; j <= last; ++j) {
            const std::uint32_t pixel = source[j];
            std::uint32_t* to = widened + runStart_[at(j)];
            for (int c = 0; c < runCopies_[at(j)]; ++c) *to++ = pixel;
            if (runEdge_[at(j)] != 0) *to = Mix2(pixel, source[j + 1], runEdge_[at(j)]);
        }
        return;
    }
    for (int i = columns_.firstOut[at(first)]; i <= columns_.lastOut[at(last)]; ++i) {
        const int begin = columns_.start[at(i)];
        const std::uint32_t* from = source + columns_.first[at(i)];
        widened[i] =
            Mix([from](int k) { return from[k]; }, &columns_.weights[at(begin)], columns_.start[at(i) + 1] - begin);
    }
}

void Scaler::MixDown(int y, int first, int last, const std::uint32_t* const* rows, std::uint32_t* to) const {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    const int begin = rows_.start[at(y)];
    const int n = rows_.start[at(y) + 1] - begin;
    if (n == 2) {
        MixRows(rows[0] + first, rows[1] + first, to + first, last - first + 1, rows_.weights[at(begin)]);
        return;
    }
    const std::uint16_t* weights = &rows_.weights[at(begin)];
    for (int x = first; x <= last; ++x) to[x] = Mix([rows, x](int k) { return rows[k][x]; }, weights, n);
}

// First what each output row must work out again; then row by row of the source, the columns of it that
// must be widened, and at once every output row whose last source row it is, while the widened rows it
// mixes are still in the cache.
const std::vector<Band>& Scaler::Update(const std::uint32_t* picture, const RowChanges& changed, std::uint32_t* output,
                                        std::ptrdiff_t outputPitch) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    const std::size_t words = at(outputBlockWords_);
    bands_.Clear();
    for (int r = 0; r < sourceHeight_; ++r) {
        const Span& span = changed.spans[r];
        if (span.first > span.last) continue;
        const int top = rows_.firstOut[at(r)];
        const int bottom = rows_.lastOut[at(r)];
        const Span reach{columns_.firstOut[at(span.first)], columns_.lastOut[at(span.last)]};
        for (int y = top; y <= bottom; ++y) Extend(outputSpans_[at(y)], reach);
        ForEachRun(changed, r, [&](int first, int last) {
            const int from = columns_.firstOut[at(first)] / BlockPixels;
            const int to = columns_.lastOut[at(last)] / BlockPixels;
            for (int y = top; y <= bottom; ++y) SetBlocks(&outputBlocks_[at(y) * words], from, to);
        });
    }
    const auto widened = [&](int r) {
        return soleCount_[at(r)] > 0 ? output + soleFirst_[at(r)] * outputPitch : KeptRow(r);
    };
    int y = 0;
    for (int r = 0; r < sourceHeight_; ++r) {
        const std::uint32_t* source = picture + static_cast<std::ptrdiff_t>(r) * sourceWidth_;
        if (soleCount_[at(r)] > 0) {
            // Where it changed, into the first output row that takes it alone, then copied to the others.
            std::uint32_t* sole = widened(r);
            ForEachRun(changed, r, [&](int first, int last) {
                Widen(source, first, last, sole);
                const int from = columns_.firstOut[at(first)];
                const std::size_t count = at(columns_.lastOut[at(last)] - from + 1);
                for (int k = 1; k < soleCount_[at(r)]; ++k)
                    std::memcpy(sole + k * outputPitch + from, sole + from, count * sizeof *sole);
            });
        } else {
            // Kept aside, as much of it as the output rows it reaches need.
            Span needed = NoSpan;
            std::fill(needed_.begin(), needed_.end(), 0);
            for (int reached = rows_.firstOut[at(r)]; reached <= rows_.lastOut[at(r)]; ++reached) {
                Extend(needed, outputSpans_[at(reached)]);
                for (std::size_t w = 0; w < words; ++w) needed_[w] |= outputBlocks_[at(reached) * words + w];
            }
            ForEachRun(RowChanges(&needed, needed_.data(), outputBlockWords_), 0, [&](int first, int last) {
                Widen(source, columns_.first[at(first)],
                      columns_.first[at(last)] + columns_.start[at(last) + 1] - columns_.start[at(last)] - 1,
                      KeptRow(r));
            });
        }
        for (; y < outputHeight_ && rows_.first[at(y)] + rows_.start[at(y) + 1] - rows_.start[at(y)] - 1 <= r; ++y) {
            Span& out = outputSpans_[at(y)];
            if (out.first > out.last) continue;
            std::uint64_t* blocks = &outputBlocks_[at(y) * words];
            const int n = rows_.start[at(y) + 1] - rows_.start[at(y)];
            if (n > 1) {
                const int first = rows_.first[at(y)];
                for (int k = 0; k < n; ++k) mixed_[at(k)] = widened(first + k);
                std::uint32_t* to = output + y * outputPitch;
                ForEachRun(RowChanges(&out, blocks, outputBlockWords_), 0,
                           [&](int from, int last) { MixDown(y, from, last, mixed_.data(), to); });
            }
            bands_.Add(y, out);
            out = NoSpan;
            std::fill(blocks, blocks + words, 0);
        }
    }
    return bands_.Bands();
}

}  // namespace platform
