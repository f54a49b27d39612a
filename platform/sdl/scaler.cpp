#include "platform/sdl/scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {
namespace {

// A whole-number scale is used where it fills the display's width or height to within this share.
constexpr double WholeScaleFill = 0.95;

// The weighted sum of n pixels, red and blue in one word and green in another; no sum reaches 65536 in its
// lane, since the weights add up to 256.
std::uint32_t Mix(const std::uint32_t* pixels, std::ptrdiff_t step, const std::uint16_t* weights, int n) {
    std::uint32_t redBlue = 0x00800080u;
    std::uint32_t green = 0x00008000u;
    for (int k = 0; k < n; ++k) {
        const std::uint32_t p = pixels[k * step];
        redBlue += (p & 0x00FF00FFu) * weights[k];
        green += (p & 0x0000FF00u) * weights[k];
    }
    return (redBlue >> 8 & 0x00FF00FFu) | (green >> 8 & 0x0000FF00u);
}

// The commonest case, two pixels: a weight for the first, the rest for the second.
inline std::uint32_t Mix2(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t rest = 256 - weight;
    const std::uint32_t redBlue = 0x00800080u + (a & 0x00FF00FFu) * weight + (b & 0x00FF00FFu) * rest;
    const std::uint32_t green = 0x00008000u + (a & 0x0000FF00u) * weight + (b & 0x0000FF00u) * rest;
    return (redBlue >> 8 & 0x00FF00FFu) | (green >> 8 & 0x0000FF00u);
}

void Widen(Span& span, const Span& by) {
    span.first = std::min(span.first, by.first);
    span.last = std::max(span.last, by.last);
}

constexpr Span NoSpan{1 << 30, -1};

}  // namespace

Fit FitPicture(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight) {
    // The picture spans the display's width when the display is relatively taller, else its height; worked
    // out in integers, so the edges land exactly.
    long long wide = displayWidth;
    long long high = displayHeight;
    if (static_cast<long long>(displayWidth) * pictureHeight > static_cast<long long>(displayHeight) * pictureWidth) {
        wide = static_cast<long long>(displayHeight) * pictureWidth / pictureHeight;
    } else {
        high = static_cast<long long>(displayWidth) * pictureHeight / pictureWidth;
    }
    const int whole = static_cast<int>(wide / pictureWidth);
    if (whole >= 1 && (whole * pictureWidth >= WholeScaleFill * displayWidth ||
                       whole * pictureHeight >= WholeScaleFill * displayHeight)) {
        wide = static_cast<long long>(whole) * pictureWidth;
        high = static_cast<long long>(whole) * pictureHeight;
    }
    const bool isWhole = wide % pictureWidth == 0 && wide / pictureWidth * pictureHeight == high;
    return {static_cast<int>((displayWidth - wide) / 2), static_cast<int>((displayHeight - high) / 2),
            static_cast<int>(wide), static_cast<int>(high), isWhole ? static_cast<int>(wide / pictureWidth) : 0};
}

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
    widened_.assign(static_cast<std::size_t>(sourceHeight) * static_cast<std::size_t>(outputWidth), 0);
    outputSpans_.assign(static_cast<std::size_t>(outputHeight), NoSpan);
    bands_.reserve(static_cast<std::size_t>(outputHeight));
}

const std::vector<Span>& Scaler::Update(const std::uint32_t* picture, const Span* changed, std::uint32_t* output,
                                        std::ptrdiff_t outputPitch) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    bands_.clear();
    // Across: each changed source row into its widened row, over the output columns its change reaches.
    for (int r = 0; r < sourceHeight_; ++r) {
        const Span& span = changed[r];
        if (span.first > span.last || rows_.firstOut[at(r)] > rows_.lastOut[at(r)]) continue;
        const Span out{columns_.firstOut[at(span.first)], columns_.lastOut[at(span.last)]};
        if (out.first > out.last) continue;
        const std::uint32_t* source = picture + static_cast<std::ptrdiff_t>(r) * sourceWidth_;
        std::uint32_t* widened = &widened_[at(r) * at(outputWidth_)];
        for (int i = out.first; i <= out.last; ++i) {
            const int begin = columns_.start[at(i)];
            const int n = columns_.start[at(i) + 1] - begin;
            const std::uint32_t* from = source + columns_.first[at(i)];
            if (n == 1) {
                widened[i] = *from;
            } else if (n == 2) {
                widened[i] = Mix2(from[0], from[1], columns_.weights[at(begin)]);
            } else {
                widened[i] = Mix(from, 1, &columns_.weights[at(begin)], n);
            }
        }
        for (int y = rows_.firstOut[at(r)]; y <= rows_.lastOut[at(r)]; ++y) Widen(outputSpans_[at(y)], out);
    }
    // Down: each output row that a changed row reaches, from the widened rows it covers.
    for (int y = 0; y < outputHeight_; ++y) {
        Span& out = outputSpans_[at(y)];
        if (out.first > out.last) continue;
        const int begin = rows_.start[at(y)];
        const int n = rows_.start[at(y) + 1] - begin;
        const std::uint32_t* from = &widened_[at(rows_.first[at(y)]) * at(outputWidth_)];
        std::uint32_t* to = output + y * outputPitch;
        if (n == 1) {
            std::memcpy(to + out.first, from + out.first, at(out.last - out.first + 1) * sizeof *to);
        } else if (n == 2) {
            const std::uint32_t weight = rows_.weights[at(begin)];
            const std::uint32_t* next = from + outputWidth_;
            for (int x = out.first; x <= out.last; ++x) to[x] = Mix2(from[x], next[x], weight);
        } else {
            const std::uint16_t* weights = &rows_.weights[at(begin)];
            for (int x = out.first; x <= out.last; ++x) to[x] = Mix(from + x, outputWidth_, weights, n);
        }
        if (!bands_.empty() && bands_.back().last == y - 1) {
            bands_.back().last = y;
        } else {
            bands_.push_back({y, y});
        }
        out = NoSpan;
    }
    return bands_;
}

}  // namespace sdl
