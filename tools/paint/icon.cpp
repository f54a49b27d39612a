#include "icon.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "inks.h"
#include "logo.h"

namespace {

// The size whose lines are one pixel wide; larger sizes draw theirs as many pixels wide as they are times it.
constexpr int OnePixelSize = 64;
// From this size on the sky has room for stars and a dithered dusk, and the floor for more lines; the sun
// sets behind the V at every size drawn, so the icon stays one picture from the smallest up.
constexpr int DetailSize = 128;

RgbaImage Drawn(int size) {
    const double s = size;
    const int unit = std::max(1, size / OnePixelSize);
    const bool detailed = size >= DetailSize;
    Canvas cv(size, size);
    std::vector<bool> opaque(static_cast<std::size_t>(size * size));
    // The rounded square: corners cut on a circle of an eighth of the size.
    const double r = s / 8.0;
    const auto inside = [&](int x, int y) {
        const double cx = std::min(std::max(x + 0.5, r), s - r);
        const double cy = std::min(std::max(y + 0.5, r), s - r);
        return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r;
    };
    const int horizon = static_cast<int>(std::lround(s * 0.69));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            opaque[static_cast<std::size_t>(x + size * y)] = inside(x, y);
            if (y < horizon) {
                const double t = y / static_cast<double>(horizon);
                const Rgb from = t < 0.5 ? Night1 : Night3, to = t < 0.5 ? Night3 : Wine;
                const double f = t < 0.5 ? t * 2.0 : (t - 0.5) * 2.0;
                // Dither only where a pixel is small beside the picture; at the small sizes it reads as noise.
                if (detailed)
                    cv.DitherPixel(x, y, from, to, f);
                else
                    cv.Set(x, y, Mix(from, to, f));
            } else {
                cv.Set(x, y, Night0);
            }
        }
    // A few stars, and the sun half set on the horizon, its lower half cut by the splash's slits.
    if (detailed) {
        Rng rng(0x5ca1eU);
        for (int i = 0; i < size / 8; ++i) {
            const int x = static_cast<int>(rng.Unit() * s), y = static_cast<int>(rng.Unit() * s * 0.45);
            const Rgb star = rng.Unit() > 0.7 ? Ice : Lavender;
            for (int d = 0; d < unit / 2 + 1; ++d) cv.Set(x + d, y, star), cv.Set(x, y + d, star);
        }
    }
    {
        const double radius = s * 0.44;
        for (int y = horizon - static_cast<int>(radius); y < horizon; ++y)
            for (int x = 0; x < size; ++x) {
                const double dx = x + 0.5 - s / 2.0, dy = y + 0.5 - horizon;
                if (std::hypot(dx, dy) > radius) continue;
                const double t = (y - (horizon - radius)) / radius;
                const int band = static_cast<int>(t * 9.0);
                if (detailed && band >= 5 && (y - horizon) % (3 * unit) < unit * (band - 4) / 2) continue;
                cv.Set(x, y, t < 0.45 ? Gold : (t < 0.75 ? Orange : Coral));
            }
    }
    cv.Fill({0, horizon, size - 1, horizon + unit - 1}, Pink);
    // The grid: lines fanning out from the middle of the horizon, and lines across it nearer as they fall away.
    // Fewer lines where they would crowd into scribbles.
    const int fan = detailed ? 6 : 3;
    for (int k = -fan; k <= fan && size >= 32; ++k)
        for (int y = horizon + 2 * unit; y < size; ++y) {
            const int x =
                static_cast<int>(std::floor(s / 2.0 + k * (s / 10.0) * (6.0 / fan) * (y - horizon) / (s * 0.2)));
            for (int w = 0; w < unit; ++w)
                if (x + w >= 0 && x + w < size) cv.Set(x + w, y, Teal);
        }
    for (double at : {0.05, 0.09, 0.14, 0.21}) {
        if (at != 0.14 && !detailed) continue;
        if (size < 32) break;
        const int y = horizon + static_cast<int>(s * at);
        cv.Fill({0, y, size - 1, y + (at > 0.1 ? unit - 1 : std::max(0, unit / 2 - 1))}, Teal);
    }

    // The V as the logo has it, chrome above and the setting sun below, with a dark outline, a magenta glow
    // and, from 48 pixels on, a violet depth.
    const int h = static_cast<int>(std::lround(s * 0.62));
    const LogoMetrics v{
        h, static_cast<int>(std::lround(h * 0.81)), std::max(2, static_cast<int>(std::lround(h * 0.24))), 0, 0, 0};
    // The logo's slits, where they stay a pixel apart.
    std::vector<Slit> slits;
    for (const auto& [at, tall] : {std::pair{0.68, 0.024}, {0.78, 0.036}, {0.88, 0.048}}) {
        const Slit slit{static_cast<int>(std::lround(h * at)), std::max(1, static_cast<int>(std::lround(h * tall)))};
        if (slits.empty() || slit.top >= slits.back().top + slits.back().height + 2) slits.push_back(slit);
    }
    // The depth is the uncut V's, and the slits cut face and depth in the same rows: cut first, each piece
    // would cast a depth of its own and the flank would break into stairs.
    const Mask solid = LogoV(v, {});
    const int left = (size - solid.Width()) / 2;
    const int top = static_cast<int>(std::lround(s * 0.12));
    const int depth = size / 24;
    // The outline and the glow beyond it, each a line wide.
    const int reach = 2 * unit;
    const auto cut = [&](int y) {
        return std::any_of(slits.begin(), slits.end(),
                           [&](const Slit& slit) { return y - top >= slit.top && y - top < slit.top + slit.height; });
    };
    const auto solidAt = [&](int x, int y) { return solid.At(x - left, y - top) > 0.5; };
    const auto faceAt = [&](int x, int y) { return !cut(y) && solidAt(x, y); };
    const auto bodyAt = [&](int x, int y) {
        if (cut(y)) return false;
        for (int k = 0; k <= depth; ++k)
            if (solidAt(x - k, y - k)) return true;
        return false;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int near = reach + 1;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (bodyAt(x + dx, y + dy)) near = std::min(near, std::max(std::abs(dx), std::abs(dy)));
            if (near > 0) {
                if (near <= unit) cv.Set(x, y, Night0);
                if (near > unit && near <= reach && size >= 32) cv.Set(x, y, Mix(cv.Get(x, y), Magenta, 0.6));
                continue;
            }
            if (!faceAt(x, y)) {
                cv.Set(x, y, Violet);
                continue;
            }
            const double t = (y - top + 0.5) / h;
            Rgb c =
                t < 0.52 ? (t < 0.2 ? Cyan : (t < 0.38 ? Ice : White)) : (t < 0.68 ? Gold : (t < 0.82 ? Orange : Pink));
            if (!faceAt(x, y - unit) || !faceAt(x - unit, y)) c = Mix(c, White, 0.6);
            cv.Set(x, y, c);
        }
    // The rim: a cyan line just inside the edge, brighter where the light falls.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!opaque[static_cast<std::size_t>(x + size * y)]) continue;
            const bool rim = !inside(x - unit, y) || !inside(x + unit, y) || !inside(x, y - unit) ||
                             !inside(x, y + unit) || x < unit || y < unit || x >= size - unit || y >= size - unit;
            if (rim) cv.Set(x, y, y < size / 2 ? Cyan : Teal);
        }

    RgbaImage image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
    const std::vector<std::uint32_t> rgb = cv.Pack(false);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        image.rgba[i * 4] = static_cast<std::uint8_t>(rgb[i] >> 16);
        image.rgba[i * 4 + 1] = static_cast<std::uint8_t>(rgb[i] >> 8);
        image.rgba[i * 4 + 2] = static_cast<std::uint8_t>(rgb[i]);
        image.rgba[i * 4 + 3] = opaque[i] ? 255 : 0;
    }
    for (std::size_t i = 0; i < rgb.size(); ++i)
        if (!opaque[i]) image.rgba[i * 4] = image.rgba[i * 4 + 1] = image.rgba[i * 4 + 2] = 0;
    return image;
}

// The smallest icon, drawn pixel by pixel: a bold V in two colours with a dark outline, on the dusk over a
// pink horizon; too small for slits, sun or grid.
const char* const SixteenTable[16] = {
    ".CCCCCCCCCCCCCC.", "CkkkkknnnnkkkkkC", "CkWWWknnnnkWWWkC", "CkWWWknnnnkWWWkC",
    "CkiiikknnkkiiikC", "CkkiiikNNkiiikkC", "CNkiiikkkkiiikNC", "CNkkgggkkgggkkNC",
    "TwwkgggkkgggkwwT", "TwwkkggggggkkwwT", "TwwwkooooookwwwT", "TmmmkkooookkmmmT",
    "TmmmmkkookkmmmmT", "TpppppkkkkpppppT", "TkkkkkkkkkkkkkkT", ".TTTTTTTTTTTTTT.",
};

Rgb SixteenInk(char c) {
    switch (c) {
        case 'C': return Cyan;
        case 'T': return Teal;
        case 'n': return Night1;
        case 'N': return Night3;
        case 'w': return Wine;
        case 'm': return Magenta;
        case 'c': return Cyan;
        case 'i': return Ice;
        case 'W': return White;
        case 'g': return Gold;
        case 'o': return Orange;
        case 'p': return Pink;
        default: return Night0;
    }
}

RgbaImage Sixteen() {
    RgbaImage image{16, std::vector<std::uint8_t>(16 * 16 * 4, 0)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = SixteenTable[y][x];
            // The buffer starts zeroed, so a skipped pixel stays transparent.
            if (c == '.') continue;
            const Rgb ink = SixteenInk(c);
            std::uint8_t* p = &image.rgba[static_cast<std::size_t>((x + 16 * y) * 4)];
            p[0] = static_cast<std::uint8_t>(ink.r), p[1] = static_cast<std::uint8_t>(ink.g),
            p[2] = static_cast<std::uint8_t>(ink.b), p[3] = 255;
        }
    return image;
}

}  // namespace

RgbaImage PaintIcon(int size) {
    if (size == 16) return Sixteen();
    return Drawn(size);
}
