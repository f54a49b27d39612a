/*
 * Turns text into masks of coverage from 0 to 1, and masks into pixels on a canvas. SetText draws
 * from the loaded font strip and SetSmallCaps from the table of capitals below; Place then gives
 * the mask a position, Footprint tells where its ink would fall, and Print sets the pixels. A
 * GlyphStrip must have loaded before its ink is asked for, and text must pass FirstWithoutSmallCap
 * before SetSmallCaps gets it.
 */
#include "lettering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "gfx/font.h"

Mask::Mask(int width, int height)
    : width_(width), height_(height), cover_(static_cast<std::size_t>(width * height), 0.0) {}

// Outside the mask coverage reads as 0, so Blurred can sample past the edges without checks of its
// own.
double Mask::At(int x, int y) const {
    return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0.0 : cover_[static_cast<std::size_t>(x + width_ * y)];
}

// Keeps the greater of the old and new coverage, so overlapping glyphs merge and drawing order
// does not matter: 0.3, then 1.0, then 0.5 leaves 1.0. Writes outside the mask are dropped.
void Mask::Raise(int x, int y, double v) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        double& c = cover_[static_cast<std::size_t>(x + width_ * y)];
        c = std::max(c, Clamp01(v));
    }
}

// The bounds are inclusive. A blank mask returns the starting box, whose right and bottom lie left
// of and above its other corner.
Box Mask::Ink() const {
    Box b{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) > 0.0) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b;
}

Mask Mask::Scaled(int factor) const {
    Mask out(width_ * factor, height_ * factor);
    // Integer division repeats each source pixel factor times both ways: at factor 3, output
    // columns 3 to 5 all read source column 1.
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.Raise(x, y, At(x / factor, y / factor));
    return out;
}

// A Gaussian blur done as two one-dimensional passes, across and then down, which costs far fewer
// samples than a square kernel. The result grows by pad on every side, so source pixel (0, 0) sits
// at (pad, pad). Sigma must not be zero.
Mask Mask::Blurred(int pad, double sigma) const {
    std::vector<double> kernel;
    double sum = 0.0;
    for (int i = -pad; i <= pad; ++i) {
        kernel.push_back(std::exp(-i * i / (2.0 * sigma * sigma)));
        sum += kernel.back();
    }
    Mask across(width_ + 2 * pad, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < across.width_; ++x) {
            double v = 0.0;
            for (int i = -pad; i <= pad; ++i) v += kernel[static_cast<std::size_t>(i + pad)] * At(x - pad + i, y);
            // Dividing by the kernel's sum keeps solid areas at full coverage, up to rounding.
            across.Raise(x, y, v / sum);
        }
    Mask out(across.width_, height_ + 2 * pad);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            double v = 0.0;
            for (int i = -pad; i <= pad; ++i)
                v += kernel[static_cast<std::size_t>(i + pad)] * across.At(x, y - pad + i);
            out.Raise(x, y, v / sum);
        }
    return out;
}

namespace {

// Palette entries 1, 3, 5 and 7 are the upper half of the glyphs' grey ramp (0x84 and brighter).
constexpr bool BrightLevelTable[8] = {false, true, false, true, false, true, false, true};

}  // namespace

bool GlyphStrip::Load(const std::string& bytes) {
    if (bytes.size() != static_cast<std::size_t>(GlyphHeight * FontStripWidth)) return false;
    // Ink uses these bytes as indices into the eight brightness entries, so anything above 7 is
    // refused here. A refused strip leaves the one held before untouched.
    for (char b : bytes)
        if (static_cast<unsigned char>(b) > 7) return false;
    strip_ = bytes;
    return true;
}

bool GlyphStrip::Ink(unsigned char code, int column, int row) const {
    if (code < FirstGlyphCode || column < 0 || column >= GlyphWidth || row < 0 || row >= GlyphHeight) return false;
    const int x = GlyphColumn(code) + column;
    return BrightLevelTable[static_cast<unsigned char>(strip_[static_cast<std::size_t>(row * FontStripWidth + x)])];
}

Mask SetText(const GlyphStrip& font, const std::string& text, int advance) {
    const int count = static_cast<int>(text.size());
    // One advance more than the last glyph needs, and at least one column for empty text. The
    // spare columns are blank and do not shift a label, because Place centres the ink.
    Mask m(std::max(1, count * advance + GlyphWidth), GlyphHeight);
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (font.Ink(code, column, row)) m.Raise(i * advance + column, row, 1.0);
    }
    return m;
}

namespace {

// A glyph's seven rows must be equally long, since the width is taken from the first row alone.
struct SmallCap {
    char code;
    std::array<const char*, 7> rows;
};

const SmallCap SmallCapTable[] = {
    {'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    {'B', {"###.", "#..#", "#..#", "###.", "#..#", "#..#", "###."}},
    {'C', {".###", "#...", "#...", "#...", "#...", "#...", ".###"}},
    {'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
    {'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
    {'F', {"####", "#...", "#...", "###.", "#...", "#...", "#..."}},
    {'G', {".###", "#...", "#...", "#.##", "#..#", "#..#", ".###"}},
    {'H', {"#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'J', {"...#", "...#", "...#", "...#", "...#", "#..#", ".##."}},
    {'K', {"#..#", "#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'P', {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."}},
    {'Q', {".##.", "#..#", "#..#", "#..#", "#..#", "#.#.", ".#.#"}},
    {'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"}},
    {'S', {".###", "#...", "#...", ".##.", "...#", "...#", "###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#..#", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    {'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
    {'4', {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."}},
    {'5', {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
    {'6', {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
    {'7', {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."}},
    {'8', {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
    {'9', {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    {'?', {".##.", "#..#", "...#", "..#.", ".#..", "....", ".#.."}},
    {'!', {"#", "#", "#", "#", "#", ".", "#"}},
    {'-', {"...", "...", "...", "###", "...", "...", "..."}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {':', {".", ".", "#", ".", ".", "#", "."}},
    {'/', {"...#", "...#", "..#.", ".##.", ".#..", "#...", "#..."}},
    {'\xFA', {".", ".", ".", "#", ".", ".", "."}},
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
};

// Folds only a to z, so other bytes, such as 0xFA, reach the lookup unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

const SmallCap* FindSmallCap(char c) {
    for (const SmallCap& g : SmallCapTable)
        if (g.code == Upper(c)) return &g;
    return nullptr;
}

int SmallCapWidth(const SmallCap& g) { return static_cast<int>(std::char_traits<char>::length(g.rows[0])); }

}  // namespace

bool SmallCapsHave(char c) { return FindSmallCap(c) != nullptr; }

// Returns the first character the table lacks, so that an error can name it, or 0 when the whole
// text can be set.
char FirstWithoutSmallCap(const std::string& text) {
    for (char c : text)
        if (!SmallCapsHave(c)) return c;
    return 0;
}

// Each glyph adds its own width plus the tracking, and the tracking after the last is taken off.
// "MAY" at tracking 2 is 7 + 6 + 7 - 2 = 18 columns, with the letters starting at 0, 7 and 13.
// Every character must be in the table, because the lookup's result is used directly.
Mask SetSmallCaps(const std::string& text, int tracking) {
    int width = 0;
    for (char c : text) width += SmallCapWidth(*FindSmallCap(c)) + tracking;
    Mask m(std::max(1, width - tracking), 7);
    int pen = 0;
    for (char c : text) {
        const SmallCap& g = *FindSmallCap(c);
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < SmallCapWidth(g); ++column)
                if (g.rows[static_cast<std::size_t>(row)][column] == '#') m.Raise(pen + column, row, 1.0);
        pen += SmallCapWidth(g) + tracking;
    }
    return m;
}

Label Place(Mask mask, Box b, int top) {
    const Box ink = mask.Ink();
    // Centres the ink, not the mask. In a box from 100 to 120, ink in columns 1 to 8 gives x =
    // (220 - 9) / 2 = 105, so it covers 106 to 113, with the odd spare column on the right.
    const int x = (b.x0 + b.x1 - ink.x0 - ink.x1) / 2;
    // A top of 0 or more places the mask's first row, not its ink, so labels with different
    // letters share a baseline.
    const int y = top >= 0 ? top : (b.y0 + b.y1 - ink.y0 - ink.y1) / 2;
    return {std::move(mask), x, y};
}

// The ink's inclusive box on the canvas, which lets a caller test whether a label fits before
// printing it.
Box Footprint(const Label& label) {
    const Box ink = label.mask.Ink();
    return {label.x + ink.x0, label.y + ink.y0, label.x + ink.x1, label.y + ink.y1};
}

void Print(Canvas& cv, const Label& label, Rgb ink) {
    for (int y = 0; y < label.mask.Height(); ++y)
        for (int x = 0; x < label.mask.Width(); ++x)
            if (label.mask.At(x, y) >= 0.5) cv.Set(label.x + x, label.y + y, ink);
}
