// paint: renders the interface background and the splash picture as 800x600 24-bit BMP files, with
// the page names on the buttons and the issue's month on the splash, and optionally PNG previews.
// Everything is computed in floating point and rounded once, so the output is identical on every run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kPi = 3.14159265358979323846;

// Channels run on a 0 to 255 scale but are not clamped, so sums of light may pass 255 until
// Canvas::Pack limits them.
struct Rgb {
    double r;
    double g;
    double b;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }
// t is not clamped here: 0 gives a, 1 gives b, and values outside that range extrapolate.
// Canvas::Blend clamps its alpha before calling.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// The edges may be given in falling order, which the fades at right and lower ends use:
// SmoothStep(100, 76, 88) has t = -12 / -24 = 0.5 and returns 0.5. Equal edges would divide by
// zero.
double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// Scrambles the bits with shifts and odd multipliers, relying on unsigned wrap-around. Different
// inputs give different outputs, and 0 stays 0.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Repeatable noise for a grid point, in [0, 1) because a 32-bit value is divided by 2^32. b is
// hashed with the seed before it meets a, so swapping a and b gives another value; negative
// coordinates simply wrap to unsigned.
double HashUnit(int a, int b, std::uint32_t seed) {
    const std::uint32_t h =
        Hash(static_cast<std::uint32_t>(a) * 0x9e3779b1U ^ Hash(static_cast<std::uint32_t>(b) + seed));
    return static_cast<double>(h) / 4294967296.0;
}

// Smooth 1-D value noise in [0, 1).
double ValueNoise(double x, int row, std::uint32_t seed) {
    // floor instead of a plain cast keeps the cells even for negative x. At x = 2.25 the fraction
    // 0.25 smooths to 0.15625, so the result is 84.4% of cell 2's value and 15.6% of cell 3's.
    const double cell = std::floor(x);
    const int i = static_cast<int>(cell);
    const double f = x - cell;
    const double s = f * f * (3.0 - 2.0 * f);
    return HashUnit(i, row, seed) * (1.0 - s) + HashUnit(i + 1, row, seed) * s;
}

// A xorshift generator: the sequence depends on the seed alone, which must not be zero, because a
// zero state would stay zero for good.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed) {}
    double Unit() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Drops the low 8 bits and divides the remaining 24 by 2^24, so the result is below 1.
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }

private:
    std::uint32_t state_;
};

// Inclusive pixel bounds.
struct Box {
    // x1 and y1 are the last column and row inside the box. A box whose x1 is below its x0 is
    // empty, and loops over it do nothing.
    int x0;
    int y0;
    int x1;
    int y1;
};

// The layout gives rectangles as x, y, w, h covering columns x..x+w and rows y..y+h.
constexpr Box FromRect(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
// A negative n shrinks the box, which is how the inner chamfers and the clip boxes of the marks
// are made.
constexpr Box Grow(Box b, int n) { return {b.x0 - n, b.y0 - n, b.x1 + n, b.y1 + n}; }
// Touching edges count as contained, since both boxes have inclusive bounds.
bool Contains(Box outer, Box inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// The hotspots the program tests the mouse against, and the areas it paints itself.
constexpr int kPages = 12;
// Index i belongs to page i + 1, and the names and labels follow the same order. FromRect makes
// both ends inclusive: the first button covers columns 72 to 241 and rows 58 to 75, 170 x 18
// pixels.
constexpr std::array<Box, kPages> kPageButtons = {
    FromRect(72, 58, 169, 17),   FromRect(72, 77, 169, 17),   FromRect(72, 97, 169, 17),  FromRect(72, 116, 169, 17),
    FromRect(72, 136, 169, 17),  FromRect(539, 58, 169, 17),  FromRect(539, 77, 169, 17), FromRect(539, 96, 169, 17),
    FromRect(539, 115, 169, 17), FromRect(539, 135, 169, 17), FromRect(351, 1, 74, 12),   FromRect(695, 45, 28, 11)};
// Pages 11 and 12 have small keys instead of full buttons.
constexpr std::size_t kFullButtons = 10;
constexpr std::array<Box, 4> kTunes = {FromRect(339, 17, 21, 15), FromRect(364, 17, 21, 15), FromRect(389, 17, 21, 15),
                                       FromRect(414, 17, 21, 15)};
constexpr Box kMute = FromRect(730, 61, 21, 14);
constexpr Box kExit = FromRect(28, 60, 21, 14);
constexpr Box kScrollUp = FromRect(764, 107, 16, 15);
constexpr Box kScrollDown = FromRect(764, 554, 16, 15);
constexpr Box kTextBox{24, 169, 752, 555};
constexpr Box kTicker{24, 569, 753, 580};
constexpr Box kStatus{266, 61, 511, 150};
constexpr Box kTrack{766, 127, 777, 541};

// The picture in floating point, row by row from the top. The drawing methods ignore pixels
// outside it, so shapes, halos and shadows may overhang the edges without checks of their own;
// rounding to bytes happens once, in Pack.
class Canvas {
public:
    Canvas() : pixels_(static_cast<std::size_t>(kWidth * kHeight), Rgb{0.0, 0.0, 0.0}) {}

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
    // Unlike the writing methods this does no bounds check, so callers must pass a pixel that
    // Inside accepts.
    Rgb Get(int x, int y) const { return pixels_[Index(x, y)]; }

    void Set(int x, int y, Rgb c) {
        if (Inside(x, y)) {
            pixels_[Index(x, y)] = c;
        }
    }

    // An alpha of zero or less leaves the pixel alone and one above 1 counts as 1, so callers can
    // pass raw coverage sums.
    void Blend(int x, int y, Rgb c, double a) {
        if (Inside(x, y) && a > 0.0) {
            pixels_[Index(x, y)] = Mix(pixels_[Index(x, y)], c, Clamp01(a));
        }
    }

    // Adds light instead of covering what is there, as glows and stars need; where several overlap
    // the sum may exceed 255.
    void Add(int x, int y, Rgb c) {
        if (Inside(x, y)) {
            pixels_[Index(x, y)] = pixels_[Index(x, y)] + c;
        }
    }

    // Positive s lifts toward a cool metal highlight, negative s darkens; keeps the texture underneath.
    void Shade(int x, int y, double s) {
        if (!Inside(x, y)) {
            return;
        }
        // s should stay within -1 and 1: -0.5 halves the pixel, while 0.18 moves it 18% of the way
        // to the highlight. Since the result depends on the present colour, surfaces must be
        // painted before they are shaded.
        Rgb& c = pixels_[Index(x, y)];
        c = s >= 0.0 ? Mix(c, Rgb{196.0, 212.0, 236.0}, s) : c * (1.0 + s);
    }

    void Fill(Box b, Rgb c) {
        for (int y = b.y0; y <= b.y1; ++y) {
            for (int x = b.x0; x <= b.x1; ++x) {
                Set(x, y, c);
            }
        }
    }

    // An ordered dither hides 8-bit banding in the splash's long gradients.
    std::vector<std::uint32_t> Pack(bool dither) const {
        // The 16 thresholds become offsets from -0.469 to +0.469, repeated every 4 x 4 pixels. A
        // flat 100.3 turns into 101 on the five pixels with entries 11 to 15 and 100 on the other
        // eleven, which averages close to the true value.
        static constexpr std::array<int, 16> kBayer = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
        std::vector<std::uint32_t> out(pixels_.size());
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double d =
                    dither ? (kBayer[static_cast<std::size_t>((y & 3) * 4 + (x & 3))] + 0.5) / 16.0 - 0.5 : 0.0;
                const Rgb c = Get(x, y);
                // The clamp comes before the cast, so a negative sum cannot wrap and no channel
                // can spill into its neighbour's bits. All three channels share one offset.
                const auto channel = [d](double v) {
                    return static_cast<std::uint32_t>(std::lround(std::min(255.0, std::max(0.0, v + d))));
                };
                out[Index(x, y)] = channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
            }
        }
        return out;
    }

private:
    static std::size_t Index(int x, int y) { return static_cast<std::size_t>(x + kWidth * y); }
    std::vector<Rgb> pixels_;
};

// Antialiased shape fill: inside(px, py) is sampled 4x4 per pixel.
template <typename Shape>
void FillShape(Canvas& cv, Box b, Rgb c, double alpha, Shape inside) {
    // b must enclose the shape, as nothing outside it is sampled. A pixel with 8 of its 16 samples
    // inside gets half of alpha.
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            int hits = 0;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    hits += inside(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0) ? 1 : 0;
                }
            }
            cv.Blend(x, y, c, alpha * hits / 16.0);
        }
    }
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    // t is the nearest point's position along the segment; clamping it to the ends makes them
    // round. The two ends must differ, or the division is 0 / 0.
    const double t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

void Line(Canvas& cv, double ax, double ay, double bx, double by, double width, Rgb c) {
    // The margin of width plus one pixel leaves room for the round ends and the soft edge, and
    // makes up for the casts truncating toward zero.
    const Box b{static_cast<int>(std::min(ax, bx) - width) - 1, static_cast<int>(std::min(ay, by) - width) - 1,
                static_cast<int>(std::max(ax, bx) + width) + 1, static_cast<int>(std::max(ay, by) + width) + 1};
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            const double d = SegmentDistance(x + 0.5, y + 0.5, ax, ay, bx, by);
            // A one-pixel ramp centred on the stroke's edge: at width 1.6 coverage is full up to a
            // distance of 0.3, half at 0.8 and gone at 1.3.
            cv.Blend(x, y, c, Clamp01(width * 0.5 + 0.5 - d));
        }
    }
}

// Uses the same one-pixel soft edge as Line, here around radius r, measured from pixel centres.
void Disc(Canvas& cv, double cx, double cy, double r, Rgb c, double alpha) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            cv.Blend(x, y, c, alpha * Clamp01(r + 0.5 - d));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Lettering

// A coverage map in [0, 1]; overlapping glyph cells keep the stronger coverage instead of summing.
class Mask {
public:
    Mask(int width, int height)
        : width_(width), height_(height), cover_(static_cast<std::size_t>(width * height), 0.0) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Reading outside the mask gives 0, which lets Blurred and TitlePlate look past its edges
    // without checks.
    double At(int x, int y) const {
        return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0.0 : cover_[static_cast<std::size_t>(x + width_ * y)];
    }

    // Keeps the larger of the old and new coverage, so the order in which overlapping cells are
    // written does not matter.
    void Raise(int x, int y, double v) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            double& c = cover_[static_cast<std::size_t>(x + width_ * y)];
            c = std::max(c, Clamp01(v));
        }
    }

    // Bounds of the visible ink; an empty mask gives an inverted box.
    Box Ink() const {
        // Starting inside out lets the first inked pixel set all four bounds through min and max,
        // with no separate flag for an empty mask.
        Box b{width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (At(x, y) > 0.0) {
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
                }
            }
        }
        return b;
    }

    // A Gaussian blur into a mask grown by pad on every side.
    Mask Blurred(int pad, double sigma) const {
        // The blur runs along the rows and then down the columns, because a Gaussian splits that
        // way: each pixel needs 2 * (2 * pad + 1) reads instead of the square of 2 * pad + 1.
        std::vector<double> kernel;
        for (int i = -pad; i <= pad; ++i) {
            kernel.push_back(std::exp(-i * i / (2.0 * sigma * sigma)));
        }
        double sum = 0.0;
        for (double k : kernel) {
            sum += k;
        }
        // Only the width grows in this pass; the height follows in the second. Column x here sits
        // over source column x - pad, so the first column can still pick up ink from source column
        // 0.
        Mask across(width_ + 2 * pad, height_);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < across.width_; ++x) {
                double v = 0.0;
                for (int i = -pad; i <= pad; ++i) {
                    v += kernel[static_cast<std::size_t>(i + pad)] * At(x - pad + i, y);
                }
                // Divides by the whole kernel's sum even near the edge, so wide solid ink stays at
                // 1 and coverage falls off smoothly outside it. As the mask starts at zero, Raise
                // works as a plain store.
                across.Raise(x, y, v / sum);
            }
        }
        Mask out(across.width_, height_ + 2 * pad);
        for (int y = 0; y < out.height_; ++y) {
            for (int x = 0; x < out.width_; ++x) {
                double v = 0.0;
                for (int i = -pad; i <= pad; ++i) {
                    v += kernel[static_cast<std::size_t>(i + pad)] * across.At(x, y - pad + i);
                }
                out.Raise(x, y, v / sum);
            }
        }
        return out;
    }

private:
    int width_;
    int height_;
    std::vector<double> cover_;
};

constexpr int kFontRows = 12;
constexpr int kFontColumns = 2048;
constexpr int kCellWidth = 9;

// The magazine's 9x12 font strip, one palette index per pixel.
class Font {
public:
    // Brightness of each palette index, which is the glyph's coverage of the pixel; index 6 is the
    // olive 0x646244, whose green channel stands in.
    static constexpr std::array<int, 8> kGrey = {0x00, 0x84, 0x54, 0xC4, 0x1C, 0xBC, 0x62, 0xFC};

    // Checks the size, 12 * 2048 = 24576 bytes, and each byte before storing anything. Coverage
    // relies on both, as it looks bytes up in kGrey without a further check; a refused strip
    // leaves the earlier one in place.
    bool Load(const std::string& bytes) {
        if (bytes.size() != static_cast<std::size_t>(kFontRows * kFontColumns)) {
            return false;
        }
        for (char b : bytes) {
            if (static_cast<unsigned char>(b) >= kGrey.size()) {
                return false;
            }
        }
        strip_ = bytes;
        return true;
    }

    // Positions outside the cell count as blank, so the interpolation in SetTextScaled can step
    // over a glyph's edge without picking up its neighbour. Load must have succeeded first.
    double Coverage(unsigned char code, int col, int row) const {
        if (code < 32 || col < 0 || col >= kCellWidth || row < 0 || row >= kFontRows) {
            return 0.0;
        }
        // The cells start at column 1 of the strip with code 32. The last one, code 255, ends at
        // column 223 * 9 + 1 + 8 = 2016, within the 2048 columns.
        const int x = (code - 32) * kCellWidth + 1 + col;
        const auto index = static_cast<unsigned char>(strip_[static_cast<std::size_t>(row * kFontColumns + x)]);
        // Scales by the brightest entry, 0xFC = 252, so that index 7 gives full coverage; index 1
        // gives 132 / 252, about 0.52.
        return kGrey[index] / 252.0;
    }

private:
    std::string strip_;
};

// Sets text in one row of cells at the given advance; an advance under 9 overlaps the cells' blank margins.
Mask SetText(const Font& font, const std::string& text, int advance) {
    const int count = static_cast<int>(text.size());
    // Wider than the text needs by one advance: four characters at advance 8 make 41 columns, and
    // the last cell ends at column 32. The blank rest does not shift a label, because Place
    // centres the ink and not the mask.
    Mask m(std::max(1, count * advance + kCellWidth), kFontRows);
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        for (int row = 0; row < kFontRows; ++row) {
            for (int col = 0; col < kCellWidth; ++col) {
                m.Raise(i * advance + col, row, font.Coverage(code, col, row));
            }
        }
    }
    return m;
}

// Sets text enlarged by scale. The glyph's coverage is interpolated and cut at half, then
// supersampled, so diagonals come out smooth instead of as stairs.
Mask SetTextScaled(const Font& font, const std::string& text, int advance, double scale) {
    // The advance is in finished pixels and is not multiplied by scale: at scale 1.5 a cell is
    // 13.5 pixels wide, so an advance of 22 spreads the letters.
    const int count = static_cast<int>(text.size());
    const int cellWidth = static_cast<int>(std::ceil(kCellWidth * scale));
    const int cellHeight = static_cast<int>(std::ceil(kFontRows * scale));
    Mask m(std::max(1, count * advance + cellWidth), cellHeight);
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        // Bilinear coverage at a point given in font pixels, where whole numbers are pixel
        // centres. Neighbours outside the cell read as 0, so strokes at its border taper off
        // there.
        const auto sample = [&font, code](double u, double v) {
            const double fu = u - std::floor(u);
            const double fv = v - std::floor(v);
            const int c = static_cast<int>(std::floor(u));
            const int r = static_cast<int>(std::floor(v));
            const double top = font.Coverage(code, c, r) * (1.0 - fu) + font.Coverage(code, c + 1, r) * fu;
            const double bottom = font.Coverage(code, c, r + 1) * (1.0 - fu) + font.Coverage(code, c + 1, r + 1) * fu;
            return top * (1.0 - fv) + bottom * fv;
        };
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                int hits = 0;
                for (int j = 0; j < 4; ++j) {
                    for (int k = 0; k < 4; ++k) {
                        // Half a pixel comes off because font pixel 0 has its centre at 0.5. At
                        // scale 2 the first sample falls at -0.4375, between blank column -1 and
                        // column 0, and takes 0.5625 of its weight from column 0.
                        const double u = (x + (k + 0.5) / 4.0) / scale - 0.5;
                        const double v = (y + (j + 0.5) / 4.0) / scale - 0.5;
                        hits += sample(u, v) >= 0.5 ? 1 : 0;
                    }
                }
                // The threshold makes each sample ink or nothing; the soft edge comes from how
                // many of the 16 land in ink.
                m.Raise(i * advance + x, y, hits / 16.0);
            }
        }
    }
    return m;
}

// Pixel capitals for the two small keys, where the 9x12 font has no room.
struct SmallGlyph {
    // The character as it appears in the text, already upper case: the lookup compares it exactly.
    char code;
    std::array<const char*, 7> rows;
};

// The seven rows of a glyph must be equally long, because the width is read from the first. The
// '?' entry also stands in for characters that are not in the table.
const std::array<SmallGlyph, 40> kSmallCaps = {{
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
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'!', {"#", "#", "#", "#", "#", ".", "#"}},
    {'-', {"....", "....", "....", "####", "....", "....", "...."}},
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
}};

// Falls back to the '?' glyph for an unlisted character, lower-case letters included, so callers
// upper-case their text first. The first entry would serve only if '?' were gone from the table.
const SmallGlyph& FindSmallGlyph(char c) {
    const SmallGlyph* unknown = &kSmallCaps.front();
    for (const SmallGlyph& g : kSmallCaps) {
        if (g.code == c) {
            return g;
        }
        if (g.code == '?') {
            unknown = &g;
        }
    }
    return *unknown;
}

int SmallWidth(const SmallGlyph& g) { return static_cast<int>(std::string(g.rows[0]).size()); }

Mask SetSmallCaps(const std::string& text, int tracking) {
    int width = 0;
    for (char c : text) {
        // Tracking follows the last letter too. "HI" at tracking 2 makes a mask of 4 + 2 + 3 + 2 =
        // 11 columns with ink in columns 0 to 8; Place leaves the blank tail out of the centring.
        width += SmallWidth(FindSmallGlyph(c)) + tracking;
    }
    Mask m(std::max(1, width), 7);
    int pen = 0;
    for (char c : text) {
        const SmallGlyph& g = FindSmallGlyph(c);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < SmallWidth(g); ++col) {
                m.Raise(pen + col, row, g.rows[static_cast<std::size_t>(row)][col] == '#' ? 1.0 : 0.0);
            }
        }
        // Must advance by the same sum as the width loop above, or the last letters would run off
        // the mask and be dropped by Raise.
        pen += SmallWidth(g) + tracking;
    }
    return m;
}

// A label ready to print: its coverage and where the mask's top-left corner lands.
struct Label {
    Mask mask;
    int x;
    int y;
};

// Centres the ink across b; the ink is centred down b too unless a fixed top row is given, which
// keeps the baselines of a column of buttons in line whatever letters they hold.
Label Place(Mask mask, Box b, int top) {
    // Blank margins of the mask play no part. For b from 72 to 241 and ink in columns 3 to 60, x =
    // (313 - 63) / 2 = 125, which puts the ink at 128 to 185 with 56 free columns on each side.
    const Box ink = mask.Ink();
    const int x = (b.x0 + b.x1 - ink.x0 - ink.x1) / 2;
    // Any negative top, -1 in the calls here, means centre the ink; otherwise top is the row of
    // the mask's first row, not of its first ink.
    const int y = top >= 0 ? top : (b.y0 + b.y1 - ink.y0 - ink.y1) / 2;
    return {std::move(mask), x, y};
}

// The ink plus its one-pixel drop shadow, on the canvas.
Box Footprint(const Label& label) {
    // The extra column and row are the shadow's, so a label that passes a Contains test on this
    // box keeps its shadow inside as well.
    const Box ink = label.mask.Ink();
    return {label.x + ink.x0, label.y + ink.y0, label.x + ink.x1 + 1, label.y + ink.y1 + 1};
}

// Prints a label in face colour over a soft shadow one pixel down and right.
void Print(Canvas& cv, const Label& label, Rgb face, Rgb shadow, double shadowAlpha) {
    // The whole shadow goes down before any of the face. In a single pass, the shadow of one pixel
    // would darken the neighbour's face already printed to its left or above.
    const Mask& m = label.mask;
    for (int y = 0; y < m.Height(); ++y) {
        for (int x = 0; x < m.Width(); ++x) {
            cv.Blend(label.x + x + 1, label.y + y + 1, shadow, shadowAlpha * m.At(x, y));
        }
    }
    for (int y = 0; y < m.Height(); ++y) {
        for (int x = 0; x < m.Width(); ++x) {
            cv.Blend(label.x + x, label.y + y, face, m.At(x, y));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Background

// A steel-navy panel, lit from the upper left, with horizontal brushing.
Rgb PanelColor(int x, int y) {
    const double t = y / static_cast<double>(kHeight - 1);
    Rgb c = Mix(Rgb{44.0, 54.0, 80.0}, Rgb{22.0, 28.0, 44.0}, SmoothStep(0.0, 1.0, t));
    // The light sits at (180, -60), above the top edge, adding at most 12% and fading with
    // distance over 420 pixels.
    const double light = 1.0 + 0.12 * std::exp(-std::hypot(x - 180.0, y + 60.0) / 420.0);
    // Three layers of noise with ranges of about 2, 1.25 and 0.8 levels either way: streaks some
    // 37 pixels long, finer ones of 5, and single-pixel grain. Passing y as the noise row gives
    // each row its own streaks, which is what makes the metal look brushed sideways.
    const double brush = (ValueNoise(x / 37.0 + y * 0.71, y, 11U) - 0.5) * 4.0 +
                         (ValueNoise(x / 5.0, y, 12U) - 0.5) * 2.5 + (HashUnit(x, y, 13U) - 0.5) * 1.6;
    c = c * light;
    return {c.r + brush, c.g + brush, c.b + brush * 1.2};
}

// Shades a bevel ring of thickness t just inside b; the corners split on the diagonal like a chamfer.
void Bevel(Canvas& cv, Box b, int t, double topLeft, double bottomRight) {
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            // Distance to the nearer lit edge, top or left, against distance to the nearer dark
            // one; the smaller picks the side and tells how deep the pixel lies in the ring.
            const int lit = std::min(y - b.y0, x - b.x0);
            const int dark = std::min(b.y1 - y, b.x1 - x);
            const int depth = std::min(lit, dark);
            if (depth >= t) {
                continue;
            }
            // Where both distances are equal, on the diagonal through the top-right and
            // bottom-left corners, the two strengths are averaged.
            const double s = lit < dark ? topLeft : (dark < lit ? bottomRight : 0.5 * (topLeft + bottomRight));
            // The outermost pixels get the full strength and deeper ones less: in a ring of 4 the
            // innermost gets 1 - 0.4 * 3 / 4 = 0.7 of it. Shade needs the surface to be there
            // already.
            cv.Shade(x, y, s * (1.0 - 0.4 * depth / t));
        }
    }
}

// Engraved lines: a dark cut with its lit lower or right lip, fading out at the ends.
void HorizontalGroove(Canvas& cv, int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) {
        // The second factor has its edges in falling order, so it drops from 1 to 0 over the last
        // 24 columns. At both ends the groove has no strength at all.
        const double fade = SmoothStep(x0, x0 + 24.0, x) * SmoothStep(x1, x1 - 24.0, x);
        cv.Shade(x, y, -0.5 * fade);
        cv.Shade(x, y + 1, 0.18 * fade);
    }
}

void VerticalGroove(Canvas& cv, int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        const double fade = SmoothStep(y0, y0 + 12.0, y) * SmoothStep(y1, y1 - 12.0, y);
        cv.Shade(x, y, -0.5 * fade);
        cv.Shade(x + 1, y, 0.18 * fade);
    }
}

// A thin glowing hairline whose ends fade out.
void AccentLine(Canvas& cv, int x0, int x1, int y, Rgb c) {
    for (int x = x0; x <= x1; ++x) {
        // Fades over 90 pixels at each end, and the rows above and below get a faint copy as the
        // glow.
        const double fade = SmoothStep(x0, x0 + 90.0, x) * SmoothStep(x1, x1 - 90.0, x);
        cv.Blend(x, y, c, 0.85 * fade);
        cv.Blend(x, y - 1, c, 0.18 * fade);
        cv.Blend(x, y + 1, c, 0.18 * fade);
    }
}

// Built from the bottom up: a dark disc shifted down and right as the shadow, the shaded head over
// it, then the slanted slot.
void Rivet(Canvas& cv, double cx, double cy) {
    constexpr double r = 3.2;
    Disc(cv, cx + 0.7, cy + 0.8, r + 0.4, Rgb{6.0, 8.0, 14.0}, 0.6);
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const double nx = (x + 0.5 - cx) / r;
            const double ny = (y + 0.5 - cy) / r;
            // Treats the head as a dome lit from the upper left: 0.55 in the middle, 1 at the rim
            // toward the light (nx = -0.6, ny = -0.8) and 0.1 at the opposite rim.
            const double lit = Clamp01(0.55 - 0.45 * (nx * 0.6 + ny * 0.8));
            const double cover = Clamp01(r + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy));
            cv.Blend(x, y, Mix(Rgb{30.0, 36.0, 52.0}, Rgb{190.0, 202.0, 222.0}, lit), cover);
        }
    }
    Line(cv, cx - 1.8, cy + 1.8, cx + 1.8, cy - 1.8, 0.9, Rgb{24.0, 28.0, 40.0});
}

// A recessed strip of round perforations, like a speaker grille.
void Grille(Canvas& cv, Box b) {
    Bevel(cv, b, 2, -0.5, 0.25);
    for (int y = b.y0 + 4; y + 3 <= b.y1; y += 5) {
        // Every second row moves by 3, half the 6-pixel pitch, so the holes are staggered. Rows
        // begin 4 below the box's top: (4 / 5) % 2 gives no shift, (9 / 5) % 2 gives one.
        const int shift = ((y - b.y0) / 5) % 2 * 3;
        for (int x = b.x0 + 5 + shift; x + 4 <= b.x1; x += 6) {
            // The pale disc is drawn first and the dark hole half a pixel up and left over it,
            // leaving a thin lit crescent at the lower right.
            Disc(cv, x + 1.1, y + 1.1, 1.4, Rgb{150.0, 170.0, 200.0}, 0.25);
            Disc(cv, x + 0.6, y + 0.6, 1.4, Rgb{4.0, 6.0, 12.0}, 0.9);
        }
    }
}

// Horizontal vent slots.
void Vents(Canvas& cv, int x0, int x1, int y0, int count) {
    for (int i = 0; i < count; ++i) {
        // Slots are four rows tall and start nine apart; seven of them from row 88 end at row 145.
        const Box slot{x0, y0 + i * 9, x1, y0 + i * 9 + 3};
        cv.Fill(Grow(slot, -1), Rgb{6.0, 8.0, 14.0});
        Bevel(cv, slot, 1, -0.6, 0.3);
    }
}

void Lamp(Canvas& cv, double cx, double cy, Rgb c) {
    for (int y = static_cast<int>(cy) - 7; y <= static_cast<int>(cy) + 7; ++y) {
        for (int x = static_cast<int>(cx) - 7; x <= static_cast<int>(cx) + 7; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The halo is added light and must come before the discs, which then cover its middle
            // with the dark ring, the lens and a small highlight.
            cv.Add(x, y, c * (0.22 * std::exp(-d / 2.2)));
        }
    }
    Disc(cv, cx, cy, 2.6, Rgb{8.0, 10.0, 16.0}, 1.0);
    Disc(cv, cx, cy, 1.8, c, 1.0);
    Disc(cv, cx - 0.5, cy - 0.6, 0.7, Mix(c, Rgb{255.0, 255.0, 255.0}, 0.7), 0.9);
}

// Darkens just the column to the right of b and the row below it. The lower right corner belongs
// to the first loop and the second stops at b.y1, so that pixel is not darkened twice.
void DropShadow(Canvas& cv, Box b) {
    for (int x = b.x0 + 1; x <= b.x1 + 1; ++x) {
        cv.Shade(x, b.y1 + 1, -0.5);
    }
    for (int y = b.y0 + 1; y <= b.y1; ++y) {
        cv.Shade(b.x1 + 1, y, -0.5);
    }
}

// A raised button filling exactly b: dark rim, two-pixel chamfer and a faint gloss line.
void Button(Canvas& cv, Box b, Rgb face) {
    // At least 1, so a box one row high does not divide by zero.
    const double h = std::max(1, b.y1 - b.y0);
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            const double v = (y - b.y0) / h;
            const double grain = (ValueNoise(x / 9.0, y, 21U) - 0.5) * 3.0;
            // The face runs from 116% of its colour at the top row to 86% at the bottom. Set
            // replaces the panel's texture, so the button is opaque.
            const Rgb c = face * (1.16 - 0.3 * v);
            cv.Set(x, y, Rgb{c.r + grain, c.g + grain, c.b + grain});
        }
    }
    // Both strengths are negative, which makes this ring a dark rim all round; the next call
    // lights and shades the two pixels inside it.
    Bevel(cv, b, 1, -0.55, -0.7);
    Bevel(cv, Grow(b, -1), 2, 0.42, -0.42);
    for (int x = b.x0 + 4; x <= b.x1 - 4; ++x) {
        const double u = (x - b.x0) / static_cast<double>(b.x1 - b.x0);
        cv.Shade(x, b.y0 + 3, 0.1 * std::sin(u * kPi));
    }
}

const Rgb kGlyph{214.0, 224.0, 240.0};
const Rgb kGlyphShadow{10.0, 12.0, 22.0};

void ExitMark(Canvas& cv, Box b) {
    // The added 1 is for the inclusive right edge: columns 730 to 751 cover the span 730 to 752,
    // whose middle is 741.0.
    const double cx = (b.x0 + b.x1 + 1) * 0.5;
    const double cy = (b.y0 + b.y1 + 1) * 0.5;
    // The first pass draws the mark in the shadow colour, moved by 0.8 pixels each way; the second
    // lays the bright mark over it.
    for (int pass = 0; pass < 2; ++pass) {
        const double o = pass == 0 ? 0.8 : 0.0;
        const Rgb c = pass == 0 ? kGlyphShadow : kGlyph;
        Line(cv, cx - 3.5 + o, cy - 3.5 + o, cx + 3.5 + o, cy + 3.5 + o, 1.6, c);
        Line(cv, cx + 3.5 + o, cy - 3.5 + o, cx - 3.5 + o, cy + 3.5 + o, 1.6, c);
    }
}

void SpeakerMark(Canvas& cv, Box b) {
    // Three pixels left of the middle, which leaves room for the sound waves on the right.
    const double cx = (b.x0 + b.x1 + 1) * 0.5 - 3.0;
    const double cy = (b.y0 + b.y1 + 1) * 0.5;
    for (int pass = 0; pass < 2; ++pass) {
        const double o = pass == 0 ? 0.8 : 0.0;
        const Rgb c = pass == 0 ? kGlyphShadow : kGlyph;
        const double ox = cx + o;
        const double oy = cy + o;
        FillShape(cv, Grow(b, -1), c, 1.0, [ox, oy](double px, double py) {
            const double u = px - ox;
            const double v = std::abs(py - oy);
            const bool body = u >= -4.5 && u < -1.5 && v < 1.8;
            // The cone's half height grows from 1.8 where it meets the body to 5.1 at its mouth,
            // 1.1 for each pixel of width.
            const bool cone = u >= -1.5 && u < 1.5 && v < 1.8 + (u + 1.5) * 1.1;
            return body || cone;
        });
        // Two arcs at radii 3.6 and 6.2, each 1.2 pixels thick, kept to the wedge in front of the
        // cone. Grow(b, -1) clips whatever would cross the button's dark rim.
        FillShape(cv, Grow(b, -1), c, 0.9, [ox, oy](double px, double py) {
            const double u = px - ox - 1.0;
            const double v = py - oy;
            const double d = std::hypot(u, v);
            const bool ahead = u > 0.0 && std::abs(v) < u * 1.25;
            return ahead && (std::abs(d - 3.6) < 0.6 || std::abs(d - 6.2) < 0.6);
        });
    }
}

void ArrowMark(Canvas& cv, Box b, bool up) {
    const double cx = (b.x0 + b.x1 + 1) * 0.5;
    const double cy = (b.y0 + b.y1 + 1) * 0.5;
    for (int pass = 0; pass < 2; ++pass) {
        const double o = pass == 0 ? 0.8 : 0.0;
        const Rgb c = pass == 0 ? kGlyphShadow : kGlyph;
        FillShape(cv, Grow(b, -1), c, 1.0, [cx, cy, o, up](double px, double py) {
            const double u = px - cx - o;
            // Measuring v upwards instead of downwards turns the same triangle over, so one test
            // serves both keys.
            const double v = (up ? py - cy : cy - py) - o;
            // The half width grows from 0 at the tip, v = -3.2, to about 4.8 at the base, v = 3.0.
            return v > -3.2 && v < 3.0 && std::abs(u) < (v + 3.2) * 0.78;
        });
    }
}

// The tune number in the font's own digits, in the accent cyan.
void DigitMark(Canvas& cv, const Font& font, Box b, int number) {
    // number must be a single digit, as it is added to '0'. The fixed top row keeps the four
    // digits level, whatever the height of their ink.
    const Label label = Place(SetText(font, std::string(1, static_cast<char>('0' + number)), kCellWidth), b, b.y0 + 3);
    Print(cv, label, Rgb{150.0, 226.0, 255.0}, kGlyphShadow, 0.8);
}

void StatusField(Canvas& cv, Box b) {
    for (int y = b.y0; y <= b.y1; ++y) {
        const double t = (y - b.y0) / static_cast<double>(b.y1 - b.y0);
        // Counted from the field's own top, so the first row is bright and each second row is 7%
        // darker, like scan lines.
        const double scan = (y - b.y0) % 2 == 1 ? 0.93 : 1.0;
        for (int x = b.x0; x <= b.x1; ++x) {
            const double u = (x - b.x0) / static_cast<double>(b.x1 - b.x0) - 0.5;
            // u is -0.5 at the left edge and 0.5 at the right, so 4 * u * u reaches 1 there and
            // the sides end up 18% darker than the middle.
            const double edge = 1.0 - 0.18 * u * u * 4.0;
            const Rgb c = Mix(Rgb{19.0, 28.0, 82.0}, Rgb{11.0, 16.0, 54.0}, t) * (scan * edge);
            cv.Set(x, y, c);
        }
    }
}

// The magazine's name cut into the plate at one and a half times the font's size: a dark channel
// per letter whose lower right wall catches the light.
void TitlePlate(Canvas& cv, const Font& font, Box b) {
    // The plate is set first and bevelled next; the letters are then cut by shading, so the
    // brushing stays visible inside them.
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            const double t = (y - b.y0) / static_cast<double>(b.y1 - b.y0);
            const double brush = (ValueNoise(x / 23.0 + y * 0.37, y, 31U) - 0.5) * 6.0;
            const Rgb c = Mix(Rgb{74.0, 88.0, 118.0}, Rgb{44.0, 54.0, 78.0}, t);
            cv.Set(x, y, Rgb{c.r + brush, c.g + brush, c.b + brush * 1.1});
        }
    }
    Bevel(cv, b, 1, -0.5, -0.65);
    Bevel(cv, Grow(b, -1), 2, 0.45, -0.4);

    const Label name = Place(SetTextScaled(font, "VORNALIS", 22, 1.5), b, -1);
    const Box ink = Footprint(name);
    // The loop runs one pixel past the footprint on each side; At returns 0 where that leaves the
    // mask.
    for (int y = ink.y0 - 1; y <= ink.y1 + 1; ++y) {
        for (int x = ink.x0 - 1; x <= ink.x1 + 1; ++x) {
            const double cut = name.mask.At(x - name.x, y - name.y);
            // The same mask one pixel further down and right. Where it exceeds the cut itself,
            // just beyond a stroke's lower right edge, the second Shade below adds the bright lip.
            const double lip = name.mask.At(x - name.x - 1, y - name.y - 1);
            cv.Shade(x, y, -0.72 * cut);
            cv.Shade(x, y, 0.55 * std::max(0.0, lip - cut));
        }
    }
    const double cy = (b.y0 + b.y1 + 1) * 0.5;
    // The offsets differ by one because b.x1 is inclusive: for columns 262 to 515 the rivets sit
    // at 272.5 and 505.5, both 116.5 from the middle at 389.
    Rivet(cv, b.x0 + 10.5, cy);
    Rivet(cv, b.x1 - 9.5, cy);
}

void ScrollTrack(Canvas& cv, Box frame, Box groove) {
    Bevel(cv, frame, 2, -0.55, 0.3);
    for (int y = groove.y0; y <= groove.y1; ++y) {
        for (int x = groove.x0; x <= groove.x1; ++x) {
            const double u = (x - groove.x0 + 0.5) / static_cast<double>(groove.x1 - groove.x0 + 1) - 0.5;
            // Brightness is 1 along the middle of the groove and falls to about 0.55 at its sides,
            // which makes the channel look round.
            const double shade = 0.55 + 0.45 * std::cos(u * kPi);
            cv.Set(x, y, Rgb{9.0, 12.0, 24.0} * shade);
        }
    }
    Bevel(cv, groove, 1, -0.5, 0.35);
    const int mid = (groove.x0 + groove.x1) / 2;
    // A dark guide line with a faintly lit neighbour, stopping four rows short of both ends.
    for (int y = groove.y0 + 4; y <= groove.y1 - 4; ++y) {
        cv.Shade(mid, y, -0.5);
        cv.Shade(mid + 1, y, 0.05);
    }
}

// Paints from the surface upwards: the panel over the whole canvas, then fittings that shade or
// cover it, then shadows, buttons and marks, and last the plain black areas. labels must hold one
// entry per page button, in button order, which LayOutLabels provides.
std::vector<std::uint32_t> PaintBackground(const Font& font, const std::vector<Label>& labels) {
    Canvas cv;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            cv.Set(x, y, PanelColor(x, y));
        }
    }
    Bevel(cv, Box{0, 0, kWidth - 1, kHeight - 1}, 2, 0.35, -0.55);

    // Header furniture: grooves split the control deck into its three columns.
    HorizontalGroove(cv, 4, 758, 158);
    AccentLine(cv, 20, 756, 161, Rgb{90.0, 210.0, 255.0});
    VerticalGroove(cv, 252, 40, 154);
    VerticalGroove(cv, 525, 40, 154);
    Grille(cv, Box{24, 16, 318, 32});
    Grille(cv, Box{456, 16, 750, 32});
    Lamp(cv, 12.5, 24.5, Rgb{90.0, 255.0, 150.0});
    Lamp(cv, 762.5, 24.5, Rgb{255.0, 176.0, 70.0});
    Bevel(cv, Box{336, 15, 438, 34}, 2, -0.5, 0.25);
    Vents(cv, 30, 56, 88, 7);
    Vents(cv, 724, 750, 88, 7);
    TitlePlate(cv, font, Box{262, 36, 515, 54});
    HorizontalGroove(cv, 60, 246, 45);
    HorizontalGroove(cv, 531, 688, 45);

    // Recessed fields, each with a raised lip around its inset frame.
    Bevel(cv, Grow(kStatus, 5), 1, 0.3, -0.5);
    // The box grown by 4 with a ring 4 thick ends exactly at the field: columns 262 to 265 are
    // shaded and the field starts at 266.
    Bevel(cv, Grow(kStatus, 4), 4, -0.55, 0.3);
    StatusField(cv, kStatus);
    Bevel(cv, Box{19, 164, 757, 561}, 1, 0.3, -0.5);
    // This ring takes columns 20 to 23 and 753 to 756, right beside the text box's 24 to 752.
    // Changing one means changing the other.
    Bevel(cv, Box{20, 165, 756, 560}, 4, -0.6, 0.3);
    Bevel(cv, Box{19, 564, 758, 585}, 1, 0.3, -0.5);
    // The same fit around the ticker: rows 565 to 568 and 581 to 584 enclose its rows 569 to 580.
    Bevel(cv, Box{20, 565, 757, 584}, 4, -0.6, 0.3);
    ScrollTrack(cv, Box{763, 124, 780, 552}, Box{765, 126, 778, 550});

    // Side rails and the lower edge.
    VerticalGroove(cv, 9, 176, 548);
    VerticalGroove(cv, 789, 132, 544);
    AccentLine(cv, 24, 753, 592, Rgb{255.0, 170.0, 60.0});
    Rivet(cv, 8.5, 8.5);
    Rivet(cv, 791.5, 8.5);
    Rivet(cv, 8.5, 591.5);
    Rivet(cv, 791.5, 591.5);
    Rivet(cv, 10.5, 166.5);
    Rivet(cv, 789.5, 96.5);

    // Controls and black areas come last, so no decoration reaches into what the program draws over.
    for (const Box& b : kPageButtons) {
        // All shadows go down before the first face, so none can darken a button that is already
        // painted.
        DropShadow(cv, b);
    }
    for (const Box& b : kTunes) {
        DropShadow(cv, b);
    }
    for (const Box& b : {kMute, kExit, kScrollUp, kScrollDown}) {
        DropShadow(cv, b);
    }

    const Rgb pageFace{58.0, 72.0, 106.0};
    const Rgb tabFace{66.0, 76.0, 104.0};
    const Rgb keyFace{70.0, 86.0, 116.0};
    // The same index picks the button, its label and, through kFullButtons, its colour: the first
    // ten get the page colour and the two small keys their own.
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        Button(cv, kPageButtons[i], i < kFullButtons ? pageFace : keyFace);
        Print(cv, labels[i], Rgb{228.0, 234.0, 246.0}, kGlyphShadow, 0.75);
    }
    for (std::size_t i = 0; i < kTunes.size(); ++i) {
        Button(cv, kTunes[i], tabFace);
        DigitMark(cv, font, kTunes[i], static_cast<int>(i) + 1);
    }
    Button(cv, kMute, tabFace);
    SpeakerMark(cv, kMute);
    Button(cv, kExit, tabFace);
    ExitMark(cv, kExit);
    Button(cv, kScrollUp, tabFace);
    ArrowMark(cv, kScrollUp, true);
    Button(cv, kScrollDown, tabFace);
    ArrowMark(cv, kScrollDown, false);

    // Row 556 is blackened by an animation anyway, so the frame starts below it.
    cv.Fill(Box{kTextBox.x0, kTextBox.y0, kTextBox.x1, kTextBox.y1 + 1}, Rgb{0.0, 0.0, 0.0});
    cv.Fill(kTicker, Rgb{0.0, 0.0, 0.0});
    return cv.Pack(false);
}

// ---------------------------------------------------------------------------------------------
// Splash

constexpr double kHorizon = 390.0;
constexpr double kSunX = 400.0;
constexpr double kSunY = 322.0;
// The disc would reach down to row 472. The horizon at 390 hides its lowest part, since SkyAndSun
// stops painting there.
constexpr double kSunR = 150.0;

// Needs at least one stop, in rising order of position. Outside the range the end colours hold;
// between two stops the change is eased, so each stop's colour flattens out as it is reached.
Rgb Gradient(const std::vector<std::pair<double, Rgb>>& stops, double t) {
    if (t <= stops.front().first) {
        return stops.front().second;
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const double f = (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            return Mix(stops[i - 1].second, stops[i].second, SmoothStep(0.0, 1.0, f));
        }
    }
    return stops.back().second;
}

// A mountain range seen edge-on: ridged noise gives sharp peaks, and the valley in the middle keeps
// the sun in view.
struct Range {
    std::uint32_t seed;
    // Width in pixels of one noise cell in the coarsest octave; a larger value gives broader
    // mountains.
    double period;
    double base;
    double height;
    // The share of height that remains at the sun's column: 0.3 keeps 30% there, 0 leaves the base
    // alone.
    double valley;
    Rgb top;
    Rgb bottom;
    Rgb rim;
};

double RangeHeight(const Range& r, double x) {
    double sum = 0.0;
    double amp = 0.5;
    double f = x / r.period;
    for (int o = 0; o < 4; ++o) {
        // Folding the noise around 0.5 turns its middle crossings into sharp crests. The octave
        // number serves as the noise row, so the octaves do not repeat each other's pattern.
        sum += amp * (1.0 - std::abs(2.0 * ValueNoise(f, o, r.seed) - 1.0));
        f *= 2.0;
        // The amplitudes 0.5, 0.21, 0.088 and 0.037 sum to about 0.835, so after the power of 1.4
        // a range rises at most about 0.78 of height above its base.
        amp *= 0.42;
    }
    // 0 at the sun and 1 from 390 pixels away; squaring it below widens the low middle.
    const double side = SmoothStep(0.0, 1.0, std::abs(x - kSunX) / 390.0);
    return r.base + r.height * (r.valley + (1.0 - r.valley) * side * side) * std::pow(sum, 1.4);
}

void SkyAndSun(Canvas& cv) {
    const std::vector<std::pair<double, Rgb>> sky = {{0.0, {6.0, 3.0, 24.0}},
                                                     {0.35, {26.0, 8.0, 66.0}},
                                                     {0.65, {82.0, 16.0, 112.0}},
                                                     {0.88, {176.0, 38.0, 128.0}},
                                                     {1.0, {255.0, 104.0, 150.0}}};
    for (int y = 0; y < static_cast<int>(kHorizon); ++y) {
        const Rgb base = Gradient(sky, y / kHorizon);
        for (int x = 0; x < kWidth; ++x) {
            // The vertical distance counts 1.1 times, so the glow is slightly flatter than the
            // disc.
            const double d = std::hypot(x + 0.5 - kSunX, (y + 0.5 - kSunY) * 1.1);
            // Inside the sun's radius the exponent is 0 and the glow is at its full, even
            // strength; that is the colour seen through the slits once the disc is painted.
            const double halo = std::exp(-std::max(0.0, d - kSunR) / 70.0);
            const double rim = std::exp(-std::max(0.0, d - kSunR) / 14.0);
            cv.Set(x, y, base + Rgb{255.0, 70.0, 170.0} * (0.34 * halo) + Rgb{255.0, 150.0, 90.0} * (0.3 * rim));
        }
    }

    // The fixed seed gives the same stars on each run. A star takes its draws in a set order, so
    // adding, removing or moving a call to Unit changes all the stars after it.
    Rng rng(0x5eed1234U);
    for (int i = 0; i < 620; ++i) {
        const double sx = rng.Unit() * kWidth;
        // The power pulls values toward 0, so stars crowd near the top; the lowest stay above row
        // 350.
        const double sy = std::pow(rng.Unit(), 1.6) * (kHorizon - 40.0);
        // Cubing keeps most stars dim: brightness passes 0.8, where the spikes below start, only
        // for draws above about 0.9.
        const double bright = 0.25 + 0.75 * std::pow(rng.Unit(), 3.0);
        const double size = 0.45 + 0.7 * rng.Unit();
        const double hue = rng.Unit();
        const Rgb tint = Mix(Rgb{170.0, 200.0, 255.0}, Rgb{255.0, 210.0, 240.0}, hue);
        // Full strength down to 30% of the sky's height, then fading to nothing at the horizon.
        const double fade = bright * (1.0 - SmoothStep(0.3, 1.0, sy / kHorizon));
        for (int y = static_cast<int>(sy) - 3; y <= static_cast<int>(sy) + 3; ++y) {
            for (int x = static_cast<int>(sx) - 3; x <= static_cast<int>(sx) + 3; ++x) {
                const double dx = x + 0.5 - sx;
                const double dy = y + 0.5 - sy;
                const double core = std::exp(-(dx * dx + dy * dy) / (2.0 * size * size));
                const double spike = bright > 0.8 ? 0.35 * (std::exp(-std::abs(dx) * 2.0 - dy * dy / 0.3) +
                                                            std::exp(-std::abs(dy) * 2.0 - dx * dx / 0.3))
                                                  : 0.0;
                // Stars are added to the sky before the sun is drawn, so its disc covers those
                // behind it.
                cv.Add(x, y, tint * (fade * (core + spike)));
            }
        }
    }

    const std::vector<std::pair<double, Rgb>> sun = {{0.0, {255.0, 246.0, 160.0}},
                                                     {0.32, {255.0, 190.0, 80.0}},
                                                     {0.58, {255.0, 96.0, 104.0}},
                                                     {0.85, {236.0, 36.0, 150.0}}};
    for (int y = static_cast<int>(kSunY - kSunR) - 1; y < static_cast<int>(kHorizon); ++y) {
        // Slits widen toward the horizon.
        double gap = 0.0;
        for (int i = 0; i < 9; ++i) {
            // Centres move further apart as i grows: slit 0 lies at 296 and slit 4 at 370.4 with a
            // width of 5.1. Slit 5 would begin at 390.5, already past the horizon.
            const double centre = kSunY - 26.0 + i * 15.0 + i * i * 0.9;
            const double half = (1.5 + i * 0.9) * 0.5;
            // The part of the row's own height that the slit covers, which gives soft edges: slit
            // 0 spans 295.25 to 296.75 and so takes 0.75 of row 295 and 0.75 of row 296.
            gap += std::max(0.0, std::min(y + 1.0, centre + half) - std::max(static_cast<double>(y), centre - half));
        }
        // Positions run over the full disc, hidden part included, so the visible sun stops at
        // about 0.72 of the gradient.
        const Rgb c = Gradient(sun, (y + 0.5 - (kSunY - kSunR)) / (2.0 * kSunR));
        for (int x = static_cast<int>(kSunX - kSunR) - 1; x <= static_cast<int>(kSunX + kSunR) + 1; ++x) {
            const double d = std::hypot(x + 0.5 - kSunX, y + 0.5 - kSunY);
            cv.Blend(x, y, c, Clamp01(kSunR + 0.5 - d) * (1.0 - Clamp01(gap)));
        }
    }
}

// Ranges are painted far to near, each column sampled four times across for smooth ridges.
void Mountains(Canvas& cv) {
    // The array order is the painting order, and each range covers the ones before it. Moving an
    // entry changes which mountains stand in front.
    const std::array<Range, 3> ranges = {{
        {61U, 70.0, 16.0, 150.0, 0.3, {150.0, 50.0, 150.0}, {190.0, 60.0, 150.0}, {255.0, 140.0, 230.0}},
        {41U, 110.0, 8.0, 225.0, 0.12, {86.0, 26.0, 118.0}, {60.0, 16.0, 96.0}, {255.0, 80.0, 210.0}},
        {43U, 90.0, 3.0, 200.0, 0.0, {20.0, 6.0, 36.0}, {34.0, 10.0, 58.0}, {60.0, 210.0, 255.0}},
    }};
    for (const Range& range : ranges) {
        for (int x = 0; x < kWidth; ++x) {
            std::array<double, 4> ridge{};
            double top = kHorizon;
            for (std::size_t sub = 0; sub < 4; ++sub) {
                ridge[sub] = kHorizon - RangeHeight(range, x + (static_cast<double>(sub) + 0.5) / 4.0);
                top = std::min(top, ridge[sub]);
            }
            // Starts one row above the highest of the four samples, so the soft edge of the ridge
            // is not cut off.
            for (int y = static_cast<int>(top) - 1; y < static_cast<int>(kHorizon); ++y) {
                const double fy = y + 0.5;
                const Rgb body = Mix(range.top, range.bottom, SmoothStep(kHorizon - 120.0, kHorizon, fy));
                double cover = 0.0;
                double rim = 0.0;
                for (std::size_t sub = 0; sub < 4; ++sub) {
                    cover += 0.25 * Clamp01(fy - ridge[sub] + 0.5);
                    // The rim light is strongest on the ridge and fades with a depth of 1.5 pixels
                    // below it; each sample counts only as far as it covers the pixel.
                    rim += 0.25 * Clamp01(fy - ridge[sub] + 0.5) * std::exp(-std::max(0.0, fy - ridge[sub]) / 1.5);
                }
                // Blend will multiply the colour by cover, so the rim is divided by it first and
                // ends up counted once. The lower limit avoids 0 / 0 in pixels the range does not
                // touch, which Blend then skips.
                cv.Blend(x, y, body + range.rim * (0.75 * rim / std::max(cover, 1e-6)), cover);
            }
        }
    }
}

// One sample of the floor: a haze-lit plane with a grid receding to the horizon and the sun's
// reflection.
Rgb FloorSample(double fx, double fy) {
    constexpr double kDepth = 1150.0;
    constexpr double kFan = 0.19;
    // Must be above 0, because the depth below divides by it. Floor's topmost samples lie a sixth
    // of a pixel under the horizon.
    const double dist = fy - kHorizon;
    const double t = dist / (kHeight - kHorizon);
    const Rgb base = Mix(Rgb{150.0, 36.0, 120.0}, Rgb{14.0, 3.0, 30.0}, 1.0 - std::exp(-dist / 38.0));
    const double width = 0.9 + 1.2 * t;
    const double glowR = 1.4 + 3.0 * t;
    const Rgb lineCol = Mix(Rgb{255.0, 60.0, 200.0}, Rgb{70.0, 230.0, 255.0}, std::pow(t, 0.8));

    // Perspective: depth is inversely proportional to the distance below the horizon, so lines
    // evenly spaced in depth crowd together near it.
    const double z = kDepth / dist;
    double dh = 1e9;
    for (int m = static_cast<int>(std::floor(z - 0.35)); m <= static_cast<int>(std::floor(z - 0.35)) + 1; ++m) {
        if (m + 0.35 > 0.0) {
            dh = std::min(dh, std::abs(fy - (kHorizon + kDepth / (m + 0.35))));
        }
    }
    // The lines that run away from the viewer fan out from the sun's column, spaced 0.19 * dist.
    // At dist = 100 and fx = 430, 30 / 19 rounds to k = 2, the line at 438.
    const double k = std::round((fx - kSunX) / (kFan * dist));
    // The gap along the row is divided by the line's slant to give the true distance: 8 pixels
    // become about 7.5 there, so slanted lines come out as thick as upright ones.
    const double dv = std::abs(fx - kSunX - k * kFan * dist) / std::sqrt(1.0 + k * k * kFan * kFan);
    // Lines packed tighter than a few pixels only alias, so they dissolve into the haze instead.
    const double fadeH = SmoothStep(2.0, 9.0, dist * dist / kDepth);
    // Each set of lines fades by its own spacing: about dist * dist / kDepth for the cross lines,
    // 8.7 pixels at dist = 100, and exactly kFan * dist for the fan, 19 pixels there.
    const double fadeV = SmoothStep(4.0, 16.0, kFan * dist);
    const double glow = fadeH * (Clamp01(width * 0.5 + 0.5 - dh) + 0.45 * std::exp(-dh / glowR)) +
                        fadeV * (Clamp01(width * 0.5 + 0.5 - dv) + 0.45 * std::exp(-dv / glowR));
    const double u = (fx - kSunX) / 130.0;
    const double streak = 0.55 + 0.45 * ValueNoise(dist / 3.0, 0, 51U);
    const double reflect = std::exp(-u * u) * std::exp(-dist / 95.0) * streak;
    // The cap keeps crossings, where both sets of lines add up, from burning out to white.
    return base + Rgb{255.0, 120.0, 110.0} * (0.55 * reflect) + lineCol * std::min(1.3, glow);
}

void Floor(Canvas& cv) {
    for (int y = static_cast<int>(kHorizon); y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb sum{0.0, 0.0, 0.0};
            // Averages nine samples a pixel, needed because the lines get thinner and closer than
            // pixels toward the horizon.
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    sum = sum + FloorSample(x + (i + 0.5) / 3.0, y + (j + 0.5) / 3.0);
                }
            }
            cv.Set(x, y, sum * (1.0 / 9.0));
        }
    }
    // A band of added light over the last mountain rows and the first floor rows, which hides the
    // seam between them. It relies on the mountains being painted already.
    for (int y = static_cast<int>(kHorizon) - 6; y <= static_cast<int>(kHorizon) + 6; ++y) {
        const double d = std::abs(y + 0.5 - kHorizon);
        for (int x = 0; x < kWidth; ++x) {
            const double u = (x + 0.5 - kSunX) / 520.0;
            cv.Add(x, y, Rgb{255.0, 170.0, 220.0} * (0.8 * std::exp(-d / 1.3) * std::exp(-u * u)));
        }
    }
}

// Chunky block letters, one string per cell row.
struct Glyph {
    std::array<const char*, 7> rows;
};

// In the word's order. Rows of one letter have equal length, and Title takes the letter's width
// from the first.
const std::array<Glyph, 8> kTitle = {{
    {{"X...X", "X...X", "X...X", "XX.XX", ".X.X.", ".XXX.", "..X.."}},
    {{".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {{"XXXX.", "X...X", "X...X", "XXXX.", "X.XX.", "X..XX", "X...X"}},
    {{"X...X", "XX..X", "XXX.X", "X.XXX", "X..XX", "X...X", "X...X"}},
    {{".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {{"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {{"XXX", ".X.", ".X.", ".X.", ".X.", ".X.", "XXX"}},
    {{".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
}};

struct Cell {
    double x0;
    double y0;
    double x1;
    double y1;
};

// Signed distance to a rectangle: positive outside, negative inside. For a cell from 0 to 13 both
// ways, the point (16, 17) gives 3 and 4 and so 5, and the middle (6.5, 6.5) gives -6.5.
double BoxDistance(const Cell& c, double px, double py) {
    const double qx = std::max(c.x0 - px, px - c.x1);
    const double qy = std::max(c.y0 - py, py - c.y1);
    const double ox = std::max(qx, 0.0);
    const double oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0);
}

// A placed letter: its filled cells, and the empty cells of its grid plus a one-cell ring, which
// together give an exact signed distance to the letter's outline.
struct PlacedGlyph {
    double x0;
    double x1;
    std::vector<Cell> filled;
    std::vector<Cell> empty;
};

// How far from the letters the glow extends, in pixels. TitleDistance also uses it to pass over
// whole letters, so distances beyond it are not exact.
constexpr double kReach = 36.0;

// Distances beyond cap come back as cap: callers that only want a minimum skip the far cells.
double TitleDistance(const std::vector<PlacedGlyph>& glyphs, double px, double py, double cap) {
    double outside = cap;
    const PlacedGlyph* host = nullptr;
    for (const PlacedGlyph& g : glyphs) {
        if (px < g.x0 - kReach || px > g.x1 + kReach) {
            continue;
        }
        for (const Cell& c : g.filled) {
            // The distance along one axis cannot exceed the real one, so a cell failing this cheap
            // test could not improve the minimum.
            if (std::max(c.x0 - px, px - c.x1) >= outside || std::max(c.y0 - py, py - c.y1) >= outside) {
                continue;
            }
            const double d = BoxDistance(c, px, py);
            if (d < outside) {
                outside = d;
                // Remembers the letter that holds the nearest cell; its empty cells are needed if
                // the point turns out to lie inside.
                host = &g;
            }
        }
    }
    // A positive distance is final. For a point inside, the distance to a filled cell's own edge
    // would show the seams between cells as outlines, so the depth is measured again below.
    if (outside > 0.0 || host == nullptr) {
        return outside;
    }
    // The nearest empty cell marks the letter's real outline. The ring of empty cells around the
    // grid closes that outline for strokes at the grid's edge.
    double inside = 1e9;
    for (const Cell& c : host->empty) {
        if (std::max(c.x0 - px, px - c.x1) < inside && std::max(c.y0 - py, py - c.y1) < inside) {
            inside = std::min(inside, BoxDistance(c, px, py));
        }
    }
    return -inside;
}

void Title(Canvas& cv) {
    constexpr double kCell = 13.0;
    constexpr double kTop = 34.0;
    constexpr double kSlant = 0.2;
    constexpr int kExtrude = 7;
    const double bottom = kTop + 7.0 * kCell;

    std::vector<PlacedGlyph> glyphs;
    double pen = 0.0;
    for (const Glyph& g : kTitle) {
        const int w = static_cast<int>(std::string(g.rows[0]).size());
        PlacedGlyph placed{pen, pen + w * kCell, {}, {}};
        // Starts and ends one cell outside the grid to build that ring; the range tests in on come
        // first, so the strings are not read there.
        for (int r = -1; r <= 7; ++r) {
            for (int c = -1; c <= w; ++c) {
                const bool on = r >= 0 && r < 7 && c >= 0 && c < w && g.rows[static_cast<std::size_t>(r)][c] == 'X';
                const Cell cell{pen + c * kCell, kTop + r * kCell, pen + (c + 1) * kCell, kTop + (r + 1) * kCell};
                (on ? placed.filled : placed.empty).push_back(cell);
            }
        }
        glyphs.push_back(placed);
        // One blank cell between letters. The last letter adds one as well, which is why left
        // takes pen - kCell as the word's width.
        pen += (w + 1) * kCell;
    }
    // Centres the word with its extrusion and slant: 585 pixels of letters and 4.2 of extrusion
    // leave 105.4 on each side, and half of the 18.2-pixel lean at the top comes off, giving 96.3.
    const double left = (kWidth - (pen - kCell) - kExtrude * 0.6) * 0.5 - 7.0 * kCell * kSlant * 0.5;
    // Bounds and cells must move together, as TitleDistance selects letters by the bounds and
    // measures with the cells.
    for (PlacedGlyph& g : glyphs) {
        g.x0 += left;
        g.x1 += left;
        for (std::vector<Cell>* list : {&g.filled, &g.empty}) {
            for (Cell& c : *list) {
                c.x0 += left;
                c.x1 += left;
            }
        }
    }

    const std::vector<std::pair<double, Rgb>> chrome = {{0.0, {250.0, 255.0, 255.0}},
                                                        {0.45, {90.0, 150.0, 235.0}},
                                                        {0.5, {24.0, 20.0, 70.0}},
                                                        {0.56, {110.0, 40.0, 150.0}},
                                                        {1.0, {255.0, 190.0, 240.0}}};
    for (int y = static_cast<int>(kTop) - 30; y <= static_cast<int>(bottom) + kExtrude + 30; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double fy = y + 0.5;
            // Undoes the slant instead of slanting the letters: the top rows look up a point up to
            // 18.2 pixels to the left, so the upright cells appear leaning right.
            const double fx = x + 0.5 - (bottom - fy) * kSlant;
            const double main = TitleDistance(glyphs, fx, fy, kReach + 1.0);
            // The extrusion never reaches further than its depth from the face.
            if (main > kReach + kExtrude * 1.2) {
                continue;
            }
            double extrude = kReach + 1.0;
            for (int k = 1; k <= kExtrude; ++k) {
                // The extrusion is the union of seven copies of the word, each moved 0.6 right and
                // 1 down from the last. Passing the best distance so far as the cap makes each
                // further copy cheaper to test.
                extrude = std::min(extrude, TitleDistance(glyphs, fx - k * 0.6, fy - k, extrude));
            }
            const double all = std::min(main, extrude);
            if (all > kReach) {
                continue;
            }
            // The exponential alone would still show at the reach's limit; the second factor takes
            // it to zero over the last 12 pixels, so the glow has no visible border.
            const double glow = std::exp(-std::max(0.0, all) / 9.0) * SmoothStep(kReach, kReach - 12.0, all);
            Rgb c = cv.Get(x, y) + Rgb{255.0, 50.0, 200.0} * (0.45 * glow);
            // From here each layer covers the one before: a dark outline about three pixels wide,
            // the extrusion, and then the face.
            c = Mix(c, Rgb{14.0, 0.0, 32.0}, Clamp01(3.5 - all));
            const double side = Clamp01((fy - kTop) / (bottom - kTop + kExtrude));
            c = Mix(c, Mix(Rgb{120.0, 30.0, 130.0}, Rgb{40.0, 8.0, 70.0}, side), Clamp01(0.5 - extrude));
            Rgb face = Gradient(chrome, (fy - kTop) / (bottom - kTop));
            // A pale line running 1.5 pixels inside the face's outline, where main is -1.5.
            face = Mix(face, Rgb{255.0, 255.0, 255.0}, 0.35 * Clamp01(1.0 - std::abs(main + 1.5)));
            c = Mix(c, face, Clamp01(0.5 - main));
            cv.Set(x, y, c);
        }
    }

    // Lens glints on two letter corners.
    const double glintX0 = glyphs.front().x0 - (bottom - kTop) * kSlant;
    const double glintX1 = glyphs.back().x1 - 40.0 * kSlant - 20.0;
    for (const auto& spot :
         {std::pair<double, double>{glintX0 + 3.0, kTop + 2.0}, std::pair<double, double>{glintX1, kTop + 51.0}}) {
        for (int y = static_cast<int>(spot.second) - 24; y <= static_cast<int>(spot.second) + 24; ++y) {
            for (int x = static_cast<int>(spot.first) - 24; x <= static_cast<int>(spot.first) + 24; ++x) {
                const double dx = x + 0.5 - spot.first;
                const double dy = y + 0.5 - spot.second;
                // Two thin streaks crossing at right angles, each fading over about 6 pixels, and
                // a round core.
                const double flare = std::exp(-std::abs(dx) / 6.0 - dy * dy / 0.8) +
                                     std::exp(-std::abs(dy) / 6.0 - dx * dx / 0.8) +
                                     0.8 * std::exp(-(dx * dx + dy * dy) / 6.0);
                cv.Add(x, y, Rgb{255.0, 250.0, 255.0} * (0.8 * flare));
            }
        }
    }
}

void Vignette(Canvas& cv) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double u = (x + 0.5 - kWidth * 0.5) / (kWidth * 0.5);
            const double v = (y + 0.5 - kHeight * 0.5) / (kHeight * 0.5);
            // u and v reach 1 at the edges, so the corners lose 22% of their light and the middle
            // of each side 11%.
            cv.Set(x, y, cv.Get(x, y) * (1.0 - 0.22 * (u * u + v * v) * 0.5));
        }
    }
}

// The row where the issue line's doubled cells start, just under the logo's extrusion.
constexpr int kIssueTop = 144;

// A hairline running from near to far, thinning out as it goes.
void Hairline(Canvas& cv, int nearX, int farX, int y, Rgb c) {
    // The line is drawn away from nearX in either direction; farX itself is left out, where the
    // strength would be 0 anyway.
    const int step = farX > nearX ? 1 : -1;
    const double length = std::abs(farX - nearX);
    for (int x = nearX; x != farX; x += step) {
        const double fade = std::pow(1.0 - std::abs(x - nearX) / length, 1.6);
        cv.Add(x, y, c * (0.85 * fade));
        cv.Add(x, y - 1, c * (0.2 * fade));
        cv.Add(x, y + 1, c * (0.2 * fade));
    }
    // The dot sits 2.5 pixels before the line's start, on the side away from farX.
    Disc(cv, nearX + 0.5 - step * 2.5, y + 0.5, 1.7, Mix(c, Rgb{255.0, 255.0, 255.0}, 0.5), 1.0);
}

// The issue's month: doubled capitals in cyan chrome over a dark cast shadow and a magenta glow,
// heavy enough to survive the dissolve's thinning.
void IssueLine(Canvas& cv, const Label& line) {
    constexpr int kPad = 14;
    const Mask& m = line.mask;
    // The padding is a little over three times the blur's sigma, far enough for the glow to fade
    // out before the mask ends.
    const Mask glow = m.Blurred(kPad, 4.5);
    for (int y = 0; y < glow.Height(); ++y) {
        for (int x = 0; x < glow.Width(); ++x) {
            // The blurred mask is larger by kPad on each side, so its corner moves back by the
            // same amount to stay centred on the letters.
            cv.Add(line.x - kPad + x, line.y - kPad + y, Rgb{255.0, 40.0, 190.0} * (1.1 * glow.At(x, y)));
        }
    }
    for (int y = 0; y < m.Height(); ++y) {
        for (int x = 0; x < m.Width(); ++x) {
            cv.Blend(line.x + x + 2, line.y + y + 2, Rgb{16.0, 0.0, 36.0}, 0.85 * m.At(x, y));
        }
    }
    const Box ink = m.Ink();
    const std::vector<std::pair<double, Rgb>> chrome = {{0.0, {255.0, 255.0, 255.0}},
                                                        {0.45, {170.0, 236.0, 255.0}},
                                                        {0.55, {70.0, 170.0, 240.0}},
                                                        {1.0, {200.0, 240.0, 255.0}}};
    for (int y = 0; y < m.Height(); ++y) {
        // The gradient spans the ink's rows, not the mask's, so the colour band falls across the
        // middle of the letters whatever blank rows the font leaves.
        const Rgb face = Gradient(chrome, (y - ink.y0 + 0.5) / (ink.y1 - ink.y0 + 1.0));
        for (int x = 0; x < m.Width(); ++x) {
            cv.Blend(line.x + x, line.y + y, face, m.At(x, y));
        }
    }
    const int mid = line.y + (ink.y0 + ink.y1) / 2;
    // Both lines are 154 pixels long and run outwards from the text, level with the middle of its
    // ink.
    Hairline(cv, line.x + ink.x0 - 16, line.x + ink.x0 - 170, mid, Rgb{90.0, 210.0, 255.0});
    Hairline(cv, line.x + ink.x1 + 17, line.x + ink.x1 + 171, mid, Rgb{90.0, 210.0, 255.0});
}

// The order matters: the mountains cover the sky, the floor's glow falls on both, and the title
// mixes with the pixels already there. The vignette comes last, so it dims all layers alike.
std::vector<std::uint32_t> PaintSplash(const Label& issue) {
    Canvas cv;
    SkyAndSun(cv);
    Mountains(cv);
    Floor(cv);
    Title(cv);
    IssueLine(cv, issue);
    Vignette(cv);
    return cv.Pack(true);
}

// ---------------------------------------------------------------------------------------------
// BMP output

void PutU16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xffU));
    out.push_back(static_cast<unsigned char>(v >> 8 & 0xffU));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    PutU16(out, v & 0xffffU);
    PutU16(out, v >> 16);
}

// pixels holds 0x00RRGGBB words, x + 800 * y with row 0 at the top; trailing zero bytes follow the rows.
bool WriteBmp(const std::string& path, const std::vector<std::uint32_t>& pixels, std::uint32_t pixelsPerMetre,
              std::uint32_t trailing) {
    // 14 bytes of file header and 40 of picture header. A row takes 800 * 3 = 2400 bytes, already
    // a multiple of 4, so no padding is written; another width could need some.
    constexpr std::uint32_t kHeaderBytes = 54;
    constexpr std::uint32_t kPixelBytes = kWidth * kHeight * 3;
    std::vector<unsigned char> out;
    out.reserve(kHeaderBytes + kPixelBytes + trailing);
    out.push_back('B');
    out.push_back('M');
    // The trailing bytes count in the file size and in the picture size below: with two of them
    // the file has 1440056 bytes.
    PutU32(out, kHeaderBytes + kPixelBytes + trailing);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, kHeaderBytes);
    PutU32(out, 40);
    PutU32(out, kWidth);
    PutU32(out, kHeight);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, kPixelBytes + trailing);
    PutU32(out, pixelsPerMetre);
    PutU32(out, pixelsPerMetre);
    PutU32(out, 0);
    PutU32(out, 0);
    // A positive height in the header means the rows are stored from the bottom up.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(x + kWidth * y)];
            // Blue comes first in the file, so the word's lowest byte is written first.
            out.push_back(static_cast<unsigned char>(p & 0xffU));
            out.push_back(static_cast<unsigned char>(p >> 8 & 0xffU));
            out.push_back(static_cast<unsigned char>(p >> 16 & 0xffU));
        }
    }
    out.insert(out.end(), trailing, 0);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, and a failure then sets the stream's state. Testing before this
    // would miss a disk that fills up at the end.
    file.close();
    return static_cast<bool>(file);
}

// ---------------------------------------------------------------------------------------------
// PNG previews: stored (uncompressed) deflate blocks keep the encoder tiny.

std::uint32_t Crc32(const std::vector<unsigned char>& data, std::size_t from) {
    // Built on the first call and reused afterwards; each entry is the effect of one byte worked
    // out bit by bit.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xedb88320U ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffU;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc = table[(crc ^ data[i]) & 0xffU] ^ (crc >> 8);
    }
    return crc ^ 0xffffffffU;
}

// High byte first, the order PNG uses, as opposed to PutU16 and PutU32.
void PutBe32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> shift & 0xffU));
    }
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& body) {
    PutBe32(out, static_cast<std::uint32_t>(body.size()));
    // Taken after the length has been written, because a chunk's checksum covers its type and body
    // but not its length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, Crc32(out, start));
}

bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels) {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(kHeight * (1 + kWidth * 3)));
    for (int y = 0; y < kHeight; ++y) {
        // Each row starts with its filter number; 0 means the bytes are stored unchanged. The raw
        // data is therefore 600 * 2401 = 1440600 bytes.
        raw.push_back(0);
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(x + kWidth * y)];
            raw.push_back(static_cast<unsigned char>(p >> 16 & 0xffU));
            raw.push_back(static_cast<unsigned char>(p >> 8 & 0xffU));
            raw.push_back(static_cast<unsigned char>(p & 0xffU));
        }
    }
    std::vector<unsigned char> zlib = {0x78, 0x01};
    // The most a stored block can hold, since its length has 16 bits. The picture takes 22 blocks,
    // the last one 64365 bytes long.
    constexpr std::size_t kBlock = 65535;
    for (std::size_t at = 0; at < raw.size(); at += kBlock) {
        const auto length = static_cast<std::uint32_t>(std::min(kBlock, raw.size() - at));
        // 1 marks the last block. The loop always ends with such a block because raw is not empty
        // and the final length reaches exactly to its end.
        zlib.push_back(at + length == raw.size() ? 1 : 0);
        PutU16(zlib, length);
        // The length is repeated with all its bits inverted, which decoders compare with the first
        // copy.
        PutU16(zlib, ~length & 0xffffU);
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    // Adler-32, reduced once per 5552 bytes, the most that cannot overflow.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t at = 0; at < raw.size(); at += 5552) {
        const std::size_t end = std::min(raw.size(), at + 5552);
        for (std::size_t i = at; i < end; ++i) {
            a += raw[i];
            b += a;
        }
        a %= 65521U;
        b %= 65521U;
    }
    // The checksum is over the raw bytes, not over the blocks, and goes high byte first even
    // though the block lengths are low byte first.
    PutBe32(zlib, b << 16 | a);

    std::vector<unsigned char> header;
    PutBe32(header, kWidth);
    PutBe32(header, kHeight);
    // 8 bits a channel and colour type 2, plain RGB without a palette or alpha; the zeros are the
    // standard compression and filter methods and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    return static_cast<bool>(file);
}

struct Tint {
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
};

// Blends exactly as the program does its glows and marks: alpha in 256ths, per channel.
void Overlay(std::vector<std::uint32_t>& pixels, Box box, Tint t, std::uint32_t alpha) {
    // Alpha goes from 0 to 256 and the result is rounded down: 120 over 58 at alpha 100 gives
    // (12000 + 9048) >> 8 = 82.
    const auto mix = [alpha](std::uint32_t s, std::uint32_t d) { return (s * alpha + d * (256U - alpha)) >> 8; };
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            // Writes without a bounds check, so the box must lie wholly on the picture.
            std::uint32_t& p = pixels[static_cast<std::size_t>(x + kWidth * y)];
            p = mix(t.r, p >> 16 & 0xffU) << 16 | mix(t.g, p >> 8 & 0xffU) << 8 | mix(t.b, p & 0xffU);
        }
    }
}

// The background as it looks in use: page 1 and tune 1 selected, sound muted, the pointer over page 3,
// tune 2 fading its glow, and the text scrolled to the top.
std::vector<std::uint32_t> PreviewInterface(std::vector<std::uint32_t> pixels) {
    // pixels was passed by value, so these marks go onto a copy and the background written as BMP
    // stays as it was.
    Overlay(pixels, kPageButtons[0], {120, 40, 40}, 100);
    Overlay(pixels, kTunes[0], {170, 60, 60}, 100);
    Overlay(pixels, kMute, {190, 60, 60}, 100);
    Overlay(pixels, kPageButtons[2], {140, 140, 255}, 125);
    Overlay(pixels, kTunes[1], {200, 200, 255}, 60);
    // 40 rows from the top of the track, one column wider than kTrack on each side. The two
    // overlays below stack, so its inner part is tinted twice.
    const Box thumb{765, kTrack.y0, 778, kTrack.y0 + 39};
    Overlay(pixels, thumb, {250, 100, 100}, 70);
    Overlay(pixels, Grow(thumb, -2), {200, 100, 100}, 80);
    return pixels;
}

// ---------------------------------------------------------------------------------------------
// Inputs

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    // read() turns a failing read, such as of a directory, into badbit instead of an exception.
    std::array<char, 65536> chunk{};
    // The callers reuse one buffer for several files, so what is left from the last one has to go.
    out.clear();
    // The last, partly filled read sets the failure state but still delivers bytes, which the
    // gcount test picks up. The next read delivers none and ends the loop.
    while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount() > 0) {
        out.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    return !file.bad();
}

// Carriage returns count as blank, so files with Windows line ends read the same as others. A
// string of blanks comes back empty.
std::string Trim(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && blank(s[b])) {
        ++b;
    }
    while (e > b && blank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

// ASCII maps to itself in code page 437; each other UTF-8 character becomes one '?'.
std::string ToCodePage(const std::string& utf8) {
    std::string out;
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Skips the continuation bytes of a UTF-8 character, so its lead byte alone produces the
        // '?': the two bytes C3 A9 give one. Control characters become '?' as well.
        if (c >= 0x80 && c < 0xc0) {
            continue;
        }
        out.push_back(c >= 0x20 && c < 0x7f ? ch : '?');
    }
    return out;
}

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

std::vector<std::string> Lines(std::string text) {
    // Drops a UTF-8 byte order mark, which would otherwise become part of the first line.
    if (text.compare(0, 3, "\xef\xbb\xbf") == 0) {
        text.erase(0, 3);
    }
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without a final newline find returns npos, which min turns into the end of the text.
        // Blank lines are kept, so a line's index plus one is its number in the file.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(Trim(text.substr(at, end - at)));
        at = end + 1;
    }
    return lines;
}

struct PageName {
    std::string text;
    // The line that named the page, for error messages; 0 means the page has not been named yet.
    int line;
};

bool ParsePageNames(const std::string& path, const std::string& text, std::vector<PageName>& names) {
    const std::vector<std::string> lines = Lines(text);
    // One slot per page, so the file may name the pages in any order.
    names.assign(kPages, PageName{"", 0});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::size_t bar = line.find('|');
        // Without a bar this is the whole line; the test that follows rejects it before bar is
        // used to split the line.
        const std::string digits = Trim(line.substr(0, std::min(bar, line.size())));
        // The limit of two digits also keeps stoi from overflowing.
        if (bar == std::string::npos || digits.empty() || digits.size() > 2 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            std::cerr << where << "expected \"N | Name\"\n";
            return false;
        }
        const int page = std::stoi(digits);
        if (page < 1 || page > kPages) {
            std::cerr << where << "there is no page " << page << "\n";
            return false;
        }
        PageName& slot = names[static_cast<std::size_t>(page - 1)];
        if (slot.line != 0) {
            std::cerr << where << "page " << page << " is already named on line " << slot.line << "\n";
            return false;
        }
        // Only the first bar separates, so a name may contain more of them. The conversion comes
        // after the trim and leaves one byte for each character the font will set.
        slot = {ToCodePage(Trim(line.substr(bar + 1))), number};
        if (slot.text.empty()) {
            std::cerr << where << "page " << page << " has no name\n";
            return false;
        }
    }
    for (std::size_t p = 0; p < names.size(); ++p) {
        if (names[p].line == 0) {
            std::cerr << path << ":" << std::max<std::size_t>(lines.size(), 1) << ": page " << p + 1
                      << " has no name\n";
            return false;
        }
    }
    return true;
}

// A button shows its page's name without the closing full stop.
std::string ButtonText(const std::string& name) {
    // Strips all closing stops and spaces, but a name made of nothing else is returned as it was,
    // so the button does not go blank.
    std::string s = name;
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) {
        s.pop_back();
    }
    return s.empty() ? name : s;
}

// The full buttons set the font at an 8-pixel advance: the longest name needs it, and one advance
// for all keeps the columns of buttons even. Seven pixels is the last resort before giving up.
// The small keys show their name's last word in pixel capitals, as widely spaced as fits.
bool LayOutLabels(const Font& font, const std::vector<PageName>& names, const std::string& path,
                  std::vector<Label>& labels) {
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        const Box b = kPageButtons[i];
        const std::string text = ButtonText(names[i].text);
        // In order of preference, widest first, because the searches below take the first that
        // fits.
        std::vector<Label> tries;
        if (i < kFullButtons) {
            for (int advance : {8, 7}) {
                // A fixed row four below the button's top, so the names in a column share their
                // baselines.
                tries.push_back(Place(SetText(font, text, advance), b, b.y0 + 4));
            }
        } else {
            const std::size_t space = text.rfind(' ');
            // The pixel capitals have no lower case, so the word is raised first; a name without a
            // space is used whole.
            const std::string word = Upper(space == std::string::npos ? text : text.substr(space + 1));
            for (int tracking : {2, 1}) {
                tries.push_back(Place(SetSmallCaps(word, tracking), b, -1));
            }
        }
        // The preferred area: three columns clear at the sides, one row at top and bottom, shadow
        // included.
        const Box face{b.x0 + 3, b.y0 + 1, b.x1 - 3, b.y1 - 1};
        auto fit =
            std::find_if(tries.begin(), tries.end(), [face](const Label& l) { return Contains(face, Footprint(l)); });
        // If neither spacing fits there, both are tried again with just the one-pixel rim kept
        // clear. Tight spacing inside the face therefore wins over wide spacing that nears the
        // rim.
        if (fit == tries.end()) {
            fit = std::find_if(tries.begin(), tries.end(),
                               [b](const Label& l) { return Contains(Grow(b, -1), Footprint(l)); });
        }
        if (fit == tries.end()) {
            std::cerr << path << ":" << names[i].line << ": page " << i + 1 << "'s name is too long for its button\n";
            return false;
        }
        // Labels are added in button order, one for each, and PaintBackground indexes them that
        // way.
        labels.push_back(std::move(*fit));
    }
    return true;
}

bool LayOutIssue(const Font& font, const std::string& path, const std::string& text, std::vector<Label>& issue) {
    const std::vector<std::string> lines = Lines(text);
    // Only the first line counts, and a file whose first line is blank is refused even if text
    // follows.
    const std::string name = lines.empty() ? std::string() : Upper(ToCodePage(lines.front()));
    if (name.empty()) {
        std::cerr << path << ":1: no issue name\n";
        return false;
    }
    // The band spans the full width, so Place centres the name on the picture; its height is the
    // font's 12 rows doubled.
    const Box band{0, kIssueTop, kWidth - 1, kIssueTop + 2 * kFontRows - 1};
    // A doubled cell is 18 pixels wide, so the second try sets the cells edge to edge; beyond that
    // they would overlap.
    for (int advance : {22, 18}) {
        Label line = Place(SetTextScaled(font, name, advance, 2.0), band, kIssueTop);
        // Leaves 24 free columns on either side, so the ink and its shadow must lie within 24 to
        // 775.
        if (Contains(Box{24, 0, kWidth - 25, kHeight - 1}, Footprint(line))) {
            issue.push_back(std::move(line));
            return true;
        }
    }
    std::cerr << path << ":1: the issue name is too long for the splash\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong usage returns 2 and a failed read, check or write returns 1.
    if (argc != 6 && argc != 7) {
        std::cerr << "usage: paint BACKGROUND.bmp SPLASH.bmp FONT.bin PAGE_NAMES.txt ISSUE_NAME.txt [PREVIEW_DIR]\n";
        return 2;
    }
    const std::string backgroundPath = argv[1];
    const std::string splashPath = argv[2];
    const std::string fontPath = argv[3];
    const std::string namesPath = argv[4];
    const std::string issuePath = argv[5];

    // One buffer for the three input files in turn; each is used up before the next is read.
    std::string bytes;
    Font font;
    if (!ReadFile(fontPath, bytes)) {
        std::cerr << "paint: cannot read " << fontPath << "\n";
        return 1;
    }
    if (!font.Load(bytes)) {
        std::cerr << "paint: " << fontPath << ": not a 12x2048 font strip of palette indices 0..7\n";
        return 1;
    }
    std::vector<PageName> names;
    std::vector<Label> labels;
    if (!ReadFile(namesPath, bytes)) {
        std::cerr << "paint: cannot read " << namesPath << "\n";
        return 1;
    }
    // All names are checked and laid out before anything is painted, so bad input ends the run
    // without touching the output files.
    if (!ParsePageNames(namesPath, bytes, names) || !LayOutLabels(font, names, namesPath, labels)) {
        return 1;
    }
    // Holds one label after success. A vector is used because Label has no default constructor:
    // its Mask needs a size.
    std::vector<Label> issue;
    if (!ReadFile(issuePath, bytes)) {
        std::cerr << "paint: cannot read " << issuePath << "\n";
        return 1;
    }
    if (!LayOutIssue(font, issuePath, bytes, issue)) {
        return 1;
    }

    const std::vector<std::uint32_t> background = PaintBackground(font, labels);
    const std::vector<std::uint32_t> splash = PaintSplash(issue.front());
    // The files are written one after another, so a failure at a later one leaves the earlier ones
    // in place.
    if (!WriteBmp(backgroundPath, background, 2835, 0)) {
        std::cerr << "paint: cannot write " << backgroundPath << "\n";
        return 1;
    }
    if (!WriteBmp(splashPath, splash, 2834, 2)) {
        std::cerr << "paint: cannot write " << splashPath << "\n";
        return 1;
    }
    if (argc == 7) {
        std::string dir = argv[6];
        // An empty directory name gets no slash and so means the current directory, not the root.
        if (!dir.empty() && dir.back() != '/') {
            dir += '/';
        }
        const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> previews = {
            {dir + "background.png", background},
            {dir + "splash.png", splash},
            {dir + "interface.png", PreviewInterface(background)}};
        for (const auto& preview : previews) {
            if (!WritePng(preview.first, preview.second)) {
                std::cerr << "paint: cannot write " << preview.first << "\n";
                return 1;
            }
        }
    }
    return 0;
}
