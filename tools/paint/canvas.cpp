/*
 * Supplies the colour mathematics, repeatable noise and pixel writes that pictures are composed
 * with. Frames and lines reduce to Fill, and Fill to Set, whose bounds check lets callers pass
 * boxes that overhang the picture. Channels stay in floating point and may leave 0..255 while
 * shapes are blended and added; Pack clamps and rounds them once, at the end. Bayer's thresholds
 * serve both DitherPixel, to pick between two inks, and Pack, to spread rounding.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// Needs at least one stop. A segment is used only with t beyond its first stop, so two stops at
// the same position make a hard edge and no division by zero.
Rgb Gradient(const std::vector<GradientStop>& stops, double t) {
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const double f = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return Mix(stops[i - 1].colour, stops[i].colour, SmoothStep(0.0, 1.0, f));
        }
    }
    return stops.back().colour;
}

namespace {

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

constexpr int BayerTable[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

}  // namespace

double HashUnit(int a, int b, std::uint32_t seed) {
    const std::uint32_t h =
        Hash(static_cast<std::uint32_t>(a) * 0x9e3779b1U ^ Hash(static_cast<std::uint32_t>(b) + seed));
    return static_cast<double>(h) / 4294967296.0;
}

// Neighbouring cells share the hash at their common whole x, so the curve has no jumps; floor
// keeps this true below zero.
double ValueNoise(double x, int row, std::uint32_t seed) {
    const double cell = std::floor(x);
    const int i = static_cast<int>(cell);
    const double f = x - cell;
    const double s = f * f * (3.0 - 2.0 * f);
    return HashUnit(i, row, seed) * (1.0 - s) + HashUnit(i + 1, row, seed) * s;
}

// A zero state would stay zero, so the seed must be non-zero.
double Rng::Unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ >> 8) / 16777216.0;
}

double Bayer(int x, int y) { return (BayerTable[(y & 3) * 4 + (x & 3)] + 0.5) / 16.0; }

bool Contains(Box outer, Box inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Rgb{0.0, 0.0, 0.0}) {}

void Canvas::Set(int x, int y, Rgb c) {
    if (Inside(x, y)) pixels_[Index(x, y)] = c;
}

void Canvas::Blend(int x, int y, Rgb c, double alpha) {
    if (Inside(x, y) && alpha > 0.0) pixels_[Index(x, y)] = Mix(pixels_[Index(x, y)], c, Clamp01(alpha));
}

void Canvas::Add(int x, int y, Rgb c) {
    if (Inside(x, y)) pixels_[Index(x, y)] = pixels_[Index(x, y)] + c;
}

void Canvas::Fill(Box b, Rgb c) {
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) Set(x, y, c);
}

void Canvas::DitherPixel(int x, int y, Rgb first, Rgb second, double t) { Set(x, y, Bayer(x, y) < t ? second : first); }

void Canvas::HLine(int x0, int x1, int y, Rgb c) { Fill({x0, y, x1, y}, c); }

void Canvas::VLine(int x, int y0, int y1, Rgb c) { Fill({x, y0, x, y1}, c); }

void Canvas::Frame(Box b, Rgb c) {
    HLine(b.x0, b.x1, b.y0, c);
    HLine(b.x0, b.x1, b.y1, c);
    VLine(b.x0, b.y0, b.y1, c);
    VLine(b.x1, b.y0, b.y1, c);
}

std::vector<std::uint32_t> Canvas::Pack(bool dither) const {
    std::vector<std::uint32_t> out(pixels_.size());
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // The shift stays under half a step, so whole values survive: 100 remains 100, while
            // 100.3 becomes 101 on 5 of 16 pixels.
            const double d = dither ? Bayer(x, y) - 0.5 : 0.0;
            const Rgb c = Get(x, y);
            const auto channel = [d](double v) {
                return static_cast<std::uint32_t>(std::lround(std::min(255.0, std::max(0.0, v + d))));
            };
            out[Index(x, y)] = channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
        }
    }
    return out;
}
