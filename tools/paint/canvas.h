// The pictures' drawing surface: colours in floating point, inclusive boxes, the house inks' ordered
// dither and the few shapes the pictures are built from.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/layout.h"
#include "gfx/screen.h"

struct Rgb {
    double r;
    double g;
    double b;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb Mix(Rgb a, Rgb b, double t);
double Clamp01(double v);
double SmoothStep(double e0, double e1, double x);
// A gradient through stops at increasing positions, smooth between them.
struct GradientStop {
    double at;
    Rgb colour;
};
Rgb Gradient(const std::vector<GradientStop>& stops, double t);

// Deterministic noise: the same picture on every run and every machine.
double HashUnit(int a, int b, std::uint32_t seed);
// Smooth 1-D value noise in [0, 1).
double ValueNoise(double x, int row, std::uint32_t seed);
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed) {}
    double Unit();

private:
    std::uint32_t state_;
};

// The 4 x 4 ordered-dither threshold of a pixel, in (0, 1).
double Bayer(int x, int y);

// Inclusive pixel bounds.
struct Box {
    int x0;
    int y0;
    int x1;
    int y1;
};

// A layout rectangle of x, y, width, height, which covers columns x..x + width and rows y..y + height.
constexpr Box FromRect(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
constexpr Box FromRect(const HotspotRow& row) { return FromRect(row.x, row.y, row.width, row.height); }
constexpr Box Grow(Box b, int n) { return {b.x0 - n, b.y0 - n, b.x1 + n, b.y1 + n}; }
bool Contains(Box outer, Box inner);

// A picture, 800 x 600 unless told; what lands outside is dropped.
class Canvas {
public:
    explicit Canvas(int width = ScreenWidth, int height = ScreenHeight);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Black outside.
    Rgb Get(int x, int y) const { return Inside(x, y) ? pixels_[Index(x, y)] : Rgb{0.0, 0.0, 0.0}; }
    void Set(int x, int y, Rgb c);
    void Blend(int x, int y, Rgb c, double alpha);
    void Add(int x, int y, Rgb c);
    void Fill(Box b, Rgb c);
    // Two inks mixed by the ordered dither, t of the pixels in b (0..1) taking the second.
    void DitherPixel(int x, int y, Rgb first, Rgb second, double t);
    void HLine(int x0, int x1, int y, Rgb c);
    void VLine(int x, int y0, int y1, Rgb c);
    // A one-pixel frame along b's edges.
    void Frame(Box b, Rgb c);
    // 0x00RRGGBB words, x + width * y; dither hides 8-bit banding in smooth gradients.
    std::vector<std::uint32_t> Pack(bool dither) const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x + width_ * y); }
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};
