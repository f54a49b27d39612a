/*
 * Paints an 800-era style sunset scene with a logo and an issue name onto one Canvas, then packs
 * it into the words the caller receives. The layers are painted back to front, and later ones
 * overwrite or blend with what is already there, so the call order in PaintSplash is part of the
 * picture. Rows above Horizon belong to the sky, stars, sun and mountains, and rows from Horizon
 * down to the floor, whose glow also spills a little upwards. The lettering goes on last, and its
 * text is the one input that can make the painting fail.
 */
#include "splash.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "canvas.h"
#include "inks.h"
#include "lettering.h"
#include "logo.h"

namespace {

// First row of the floor. The sky, sun and mountain loops stop just before it, so moving it shifts
// where all of them meet.
constexpr int Horizon = 392;
constexpr double SunX = 400.0;
// With SunRadius 138 the disc spans rows 178 to 454, so Horizon at 392 hides its lower part.
constexpr double SunY = 316.0;
constexpr double SunRadius = 138.0;

constexpr LogoMetrics SplashLogo{84, 68, 19, 14, 18, 10};
// Slits widen towards the bottom, as the sun's do towards the horizon.
const std::vector<Slit> SplashSlits = {{57, 2}, {65, 3}, {73, 4}};
constexpr int LogoTop = 30;
constexpr int ChromeRows = 44;
constexpr int Depth = 7;
constexpr int IssueTop = 150;

void Sky(Canvas& cv) {
    const std::vector<GradientStop> sky = {{0.0, Night0}, {0.3, Night2},   {0.58, Night4},
                                           {0.78, Wine},  {0.93, Magenta}, {1.0, Pink}};
    for (int y = 0; y < Horizon; ++y) {
        const Rgb base = Gradient(sky, y / static_cast<double>(Horizon));
        for (int x = 0; x < ScreenWidth; ++x) {
            // Vertical distance counts 15 percent more than horizontal, which makes the halo
            // slightly wider than it is tall.
            const double d = std::hypot(x + 0.5 - SunX, (y + 0.5 - SunY) * 1.15);
            // Clamping at zero keeps the halo at full strength within SunRadius. Sixty units
            // beyond it the halo is exp(-1), about 0.37, which adds about 0.10 of Pink but only
            // 0.016 of Orange, because the orange term uses the square.
            const double halo = std::exp(-std::max(0.0, d - SunRadius) / 60.0);
            cv.Set(x, y, base + Pink * (0.28 * halo) + Orange * (0.12 * halo * halo));
        }
    }
}

// Single-pixel stars, and a few bright ones drawn as small crosses; none near the horizon's glow.
void Stars(Canvas& cv) {
    // The fixed seed gives the same draws on each run. A star consumes four of them, in the order
    // column, row, brightness, tint, so adding or reordering a draw moves the stars that follow.
    Rng rng(0x5eed1234U);
    for (int i = 0; i < 700; ++i) {
        const int x = static_cast<int>(rng.Unit() * ScreenWidth);
        // The power crowds stars towards the top: a draw of 0.5 gives row 106 of the 302
        // available, not 151.
        const int y = static_cast<int>(std::pow(rng.Unit(), 1.5) * (Horizon - 90));
        const double bright = std::pow(rng.Unit(), 2.5);
        const Rgb tint = rng.Unit() < 0.7 ? Ice : Blush;
        const double fade = 1.0 - SmoothStep(0.35, 1.0, y / (Horizon - 90.0));
        const double level = (0.25 + 0.75 * bright) * fade;
        cv.Set(x, y, Mix(cv.Get(x, y), tint, level));
        // Brightness is a draw raised to 2.5, so passing 0.92 takes a draw above about 0.967,
        // roughly one star in thirty. The fade test then drops those too low in the sky.
        if (bright > 0.92 && fade > 0.6) {
            for (int k = 1; k <= 2; ++k) {
                const double arm = level * (k == 1 ? 0.6 : 0.25);
                // A star near the left or top edge has arms at negative coordinates, and these are
                // passed to Get and Set as they are.
                for (const std::array<int, 2> d : {std::array<int, 2>{k, 0}, {-k, 0}, {0, k}, {0, -k}})
                    cv.Set(x + d[0], y + d[1], Mix(cv.Get(x + d[0], y + d[1]), tint, arm));
            }
        }
    }
}

// The sun as a crisp disc, cream at the top and magenta at the horizon, cut by slits that widen as it sinks.
void Sun(Canvas& cv) {
    const std::vector<GradientStop> sun = {{0.0, Cream}, {0.25, Gold}, {0.5, Orange}, {0.72, Coral}, {0.9, Pink}};
    for (int y = static_cast<int>(SunY - SunRadius); y < Horizon; ++y) {
        // Measured over the whole disc, not just its visible part, so the last row above the
        // horizon, 391, has t of about 0.77.
        const double t = (y + 0.5 - (SunY - SunRadius)) / (2.0 * SunRadius);
        bool slit = false;
        for (int i = 0; i < 8; ++i) {
            // Slit i starts at row 294 + 14i + i² and is 2 + i rows deep. The first covers rows
            // 294 and 295; i = 5 starts at 389 and is cut off by the horizon, while 6 and 7 start
            // below it.
            const int top = static_cast<int>(SunY) - 22 + i * 14 + i * i;
            slit = slit || (y >= top && y < top + 2 + i);
        }
        // A slit row is left unpainted, so the sky and stars already on the canvas show through.
        if (slit) continue;
        const double half = std::sqrt(std::max(0.0, SunRadius * SunRadius - (y + 0.5 - SunY) * (y + 0.5 - SunY)));
        const Rgb c = Gradient(sun, t);
        // A pixel is filled when its centre, x + 0.5, lies within half of SunX; the ceil finds the
        // first such column.
        for (int x = static_cast<int>(std::ceil(SunX - half - 0.5)); x + 0.5 <= SunX + half; ++x) cv.Set(x, y, c);
    }
}

// One mountain range. The period is the width in pixels of the coarsest noise step, base a height
// that is kept at all columns, and valley the share of height left at the sun's column: 0 opens
// the range fully there, 1 would leave no dip.
struct Range {
    std::uint32_t seed;
    double period;
    double base;
    double height;
    double valley;
    Rgb top;
    Rgb bottom;
    Rgb rim;
};

// Height in pixels above the horizon at column x. Four octaves of noise are folded so that a value
// of 0.5 becomes a crest, each octave twice as fine and 0.45 times as strong as the last. It
// depends on nothing but its arguments, so Mountains can also ask for columns just off the screen.
double RangeHeight(const Range& r, int x) {
    double sum = 0.0;
    double amp = 0.5;
    double f = (x + 0.5) / r.period;
    for (int o = 0; o < 4; ++o) {
        sum += amp * (1.0 - std::abs(2.0 * ValueNoise(f, o, r.seed) - 1.0));
        f *= 2.0;
        amp *= 0.45;
    }
    // The dip around the sun: about 195 pixels from SunX side is 0.5, so with valley 0.12 the
    // range gets 0.12 + 0.88 * 0.25 = 0.34 of its height.
    const double side = SmoothStep(0.0, 1.0, std::abs(x + 0.5 - SunX) / 390.0);
    return r.base + r.height * (r.valley + (1.0 - r.valley) * side * side) * std::pow(sum, 1.4);
}

// Ranges from far to near: crisp ridges, a lit rim one pixel deep, bodies dithered between two inks.
void Mountains(Canvas& cv) {
    const std::array<Range, 3> ranges = {{
        {61U, 70.0, 14.0, 150.0, 0.3, Wine, Magenta, Blush},
        {41U, 110.0, 8.0, 215.0, 0.12, Night4, Plum, Pink},
        {43U, 90.0, 3.0, 190.0, 0.0, Night1, Night2, Cyan},
    }};
    for (const Range& range : ranges) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const int ridge = Horizon - static_cast<int>(std::lround(RangeHeight(range, x)));
            const int left = Horizon - static_cast<int>(std::lround(RangeHeight(range, x - 1)));
            const int right = Horizon - static_cast<int>(std::lround(RangeHeight(range, x + 1)));
            // The rim runs down steep flanks too, so the ridge line stays unbroken.
            const int rimBottom = std::max({ridge, std::min(left, right) - 1});
            // Bodies are filled right down to the horizon, so a nearer range hides the ones
            // painted before it. The blend from top to bottom ink is complete 90 pixels below the
            // ridge.
            for (int y = ridge; y < Horizon; ++y) {
                const double t = Clamp01((y - ridge) / 90.0);
                cv.DitherPixel(x, y, range.top, range.bottom, t);
                if (y <= rimBottom) cv.Set(x, y, range.rim);
            }
        }
    }
}

// The floor: a dark plane with a grid that runs from pink at the horizon to cyan at the viewer's feet, and
// the sun's reflection in dithered streaks.
void Floor(Canvas& cv) {
    constexpr double Depth3d = 1150.0;
    constexpr double Fan = 0.19;
    for (int y = Horizon; y < ScreenHeight; ++y) {
        const double dist = y + 0.5 - Horizon;
        const double t = dist / (ScreenHeight - Horizon);
        const Rgb base = Gradient({{0.0, Plum}, {0.12, Night2}, {1.0, Night0}}, t);
        const double u0 = Clamp01(1.0 - dist / 110.0);
        for (int x = 0; x < ScreenWidth; ++x) {
            const double u = (x + 0.5 - SunX) / 120.0;
            // Rows divisible by three get no reflection, which cuts it into streaks: 392 is lit,
            // 393 dark, 394 and 395 lit. The reflection is strongest below the sun and is gone 110
            // rows down.
            const double streak = (y % 3 == 0 ? 0.0 : 1.0) * std::exp(-u * u) * u0;
            cv.Set(x, y, Mix(base, Coral, 0.6 * streak));
        }
    }
    // Grid lines fade into the haze where they crowd together; closer than three pixels they only alias.
    const auto line = [&cv](int x, int y, double t, double apart) {
        const double fade = SmoothStep(3.0, 10.0, apart);
        if (fade <= 0.0) return;
        const Rgb c = Mix(Pink, Cyan, std::pow(t, 0.7));
        cv.Set(x, y, Mix(cv.Get(x, y), c, fade * (0.45 + 0.55 * std::min(1.0, t * 2.0))));
    };
    for (int m = 0; m < 400; ++m) {
        // Perspective: row distance from the horizon falls as 1/m, so the lines start below the
        // screen and climb. Rows past the bottom are skipped rather than ending the loop, since
        // later ones do land on the screen.
        const int row = static_cast<int>(Horizon + Depth3d / (m + 0.35));
        const double apart = Depth3d / (m + 0.35) - Depth3d / (m + 1.35);
        if (row >= ScreenHeight) continue;
        // Gaps only shrink as m grows, so nothing after this could show. At m = 19 the gap is
        // 59.43 - 56.51 = 2.92, which is why the limit of 400 is not what ends the loop.
        if (apart < 3.0) break;
        const double t = (row - Horizon) / static_cast<double>(ScreenHeight - Horizon);
        for (int x = 0; x < ScreenWidth; ++x) line(x, row, t, apart);
    }
    // Lines towards the vanishing point, one pixel a row.
    for (int k = -40; k <= 40; ++k) {
        for (int y = Horizon + 1; y < ScreenHeight; ++y) {
            const double dist = y + 0.5 - Horizon;
            const int x = static_cast<int>(std::floor(SunX + k * Fan * dist));
            // Neighbouring lines are Fan * dist apart on a row, so they stay invisible until dist
            // passes about 15.8, at row 408.
            line(x, y, dist / (ScreenHeight - Horizon), Fan * dist);
        }
    }
    // The horizon: a bright line with a glow above and below.
    for (int x = 0; x < ScreenWidth; ++x) {
        const double u = (x + 0.5 - SunX) / 520.0;
        const double fall = std::exp(-u * u);
        // Painted after the grid so that the line covers it. The glow above lands on the
        // mountains, which is why Floor has to run after them.
        cv.Set(x, Horizon, Mix(cv.Get(x, Horizon), Blush, 0.9 * fall));
        for (int d = 1; d <= 6; ++d) {
            const double g = 0.5 * fall * std::exp(-d / 1.6);
            cv.Add(x, Horizon - d, Pink * g);
            cv.Add(x, Horizon + d, Pink * g);
        }
    }
}

// The logo: chrome above, the sun's colours below, a violet extrusion, a dark outline and a magenta glow.
void Logo(Canvas& cv) {
    const Mask face = LogoWord(SplashLogo, SplashSlits);
    // The extrusion widens the logo to the right by Depth, so it is counted in when centring.
    const int left = (ScreenWidth - face.Width() - Depth) / 2;
    const auto faceAt = [&face, left](int x, int y) { return face.At(x - left, y - LogoTop) > 0.5; };
    // A pixel belongs to the body if the face covers it or lies up to Depth steps up and left
    // along the diagonal.
    const auto bodyAt = [&faceAt](int x, int y) {
        for (int k = 0; k <= Depth; ++k)
            if (faceAt(x - k, y - k)) return true;
        return false;
    };
    // The margin of 24 leaves room for the outline and for the glow to fade.
    const Box area{left - 24, LogoTop - 24, left + face.Width() + Depth + 24, LogoTop + face.Height() + Depth + 24};

    Mask body(area.x1 - area.x0 + 1, area.y1 - area.y0 + 1);
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
            if (bodyAt(x, y)) body.Raise(x - area.x0, y - area.y0, 1.0);
    const Mask glow = body.Blurred(12, 5.0);
    // The blurred mask is laid 12 pixels up and left of area, matching the 12 given to Blurred;
    // change both together. The glow goes down first so that the outline and letters cover it.
    for (int y = 0; y < glow.Height(); ++y)
        for (int x = 0; x < glow.Width(); ++x)
            cv.Add(area.x0 - 12 + x, area.y0 - 12 + y, Magenta * (0.9 * glow.At(x, y)));

    const std::vector<GradientStop> chrome = {{0.0, Abyss}, {0.35, Teal}, {0.7, Cyan}, {0.9, Ice}, {1.0, White}};
    const std::vector<GradientStop> sunset = {{0.0, Cream}, {0.2, Gold}, {0.5, Orange}, {0.75, Coral}, {1.0, Pink}};
    for (int y = area.y0; y <= area.y1; ++y) {
        for (int x = area.x0; x <= area.x1; ++x) {
            const bool inBody = bodyAt(x, y);
            bool edge = false;
            // A pixel outside the body with a body pixel among its eight neighbours becomes
            // outline.
            for (int dy = -1; dy <= 1 && !inBody; ++dy)
                for (int dx = -1; dx <= 1; ++dx) edge = edge || bodyAt(x + dx, y + dy);
            if (edge) cv.Set(x, y, Night0);
            if (!inBody) continue;
            if (!faceAt(x, y)) {
                // The extrusion: wine near the face, plum behind it; its lower faces darker than its sides.
                int k = 1;
                while (k < Depth && !faceAt(x - k, y - k)) ++k;
                const bool under = faceAt(x, y - 1) || (!faceAt(x - 1, y) && faceAt(x - k, y - k + 1));
                // Plum takes over with depth: at k = 1 the threshold is 0, at k = 4 it is 3/7 and
                // at k = 7 it is 6/7.
                cv.Set(x, y, Bayer(x, y) < (k - 1.0) / Depth ? Plum : (under ? Plum : Wine));
                continue;
            }
            const int row = y - LogoTop;
            Rgb c;
            if (row < ChromeRows) {
                const double t = (row + 0.5) / ChromeRows;
                c = Gradient(chrome, t);
            } else {
                // The lower gradient starts afresh at ChromeRows, so the colour jumps there like a
                // horizon. The logo's height must stay above ChromeRows.
                c = Gradient(sunset, (row - ChromeRows + 0.5) / (SplashLogo.height - ChromeRows));
            }
            // Lit from above and the left: a bright pixel where the face begins.
            if (!faceAt(x, y - 1) || !faceAt(x - 1, y)) c = row < ChromeRows ? Mix(c, White, 0.6) : Mix(c, Cream, 0.6);
            cv.Set(x, y, c);
        }
    }
}

// The month in paint's pixel capitals, three times their size, with a cast shadow and thin lines beside it.
bool IssueLine(Canvas& cv, const std::string& issue, const std::string& file, Diagnostics& diagnostics) {
    // Both failures are reported before this function draws anything, and the returned false tells
    // PaintSplash to give up.
    if (const char c = FirstWithoutSmallCap(issue)) {
        diagnostics.Error(file, 1, std::string("the splash's capitals have no '") + c + "'");
        return false;
    }
    // Tries the wider letter spacing first and falls back to the tighter one only if the ink would
    // leave fewer than 60 clear columns at either side.
    for (int tracking : {2, 1}) {
        const Label line =
            Place(SetSmallCaps(issue, tracking).Scaled(3), Box{0, IssueTop, ScreenWidth - 1, 0}, IssueTop);
        const Box ink = Footprint(line);
        if (ink.x0 < 60 || ink.x1 > ScreenWidth - 61) continue;
        const Mask glow = line.mask.Blurred(10, 4.0);
        for (int y = 0; y < glow.Height(); ++y)
            for (int x = 0; x < glow.Width(); ++x)
                cv.Add(line.x - 10 + x, line.y - 10 + y, Magenta * (0.8 * glow.At(x, y)));
        for (int y = 0; y < line.mask.Height(); ++y)
            for (int x = 0; x < line.mask.Width(); ++x)
                if (line.mask.At(x, y) > 0.5) {
                    // Each pixel's Night0 spot is also the Plum spot of its neighbour one step
                    // down and right, which comes later in this scan, so Plum wins where the two
                    // overlap.
                    cv.Set(line.x + x + 3, line.y + y + 3, Night0);
                    cv.Set(line.x + x + 2, line.y + y + 2, Plum);
                }
        for (int y = 0; y < line.mask.Height(); ++y) {
            const Rgb c = y < 6 ? White : (y < 12 ? Ice : Cyan);
            for (int x = 0; x < line.mask.Width(); ++x)
                if (line.mask.At(x, y) > 0.5) cv.Set(line.x + x, line.y + y, c);
        }
        const int mid = (ink.y0 + ink.y1) / 2;
        for (int side = -1; side <= 1; side += 2) {
            const int nearX = side < 0 ? ink.x0 - 14 : ink.x1 + 14;
            for (int d = 0; d < 150; ++d) {
                const int x = nearX + side * d;
                const double fade = 1.0 - d / 150.0;
                // The ordered dither thins the line out with distance: about half its pixels
                // remain at d = 75, and the row below is half as dense.
                if (Bayer(x, mid) < fade) cv.Set(x, mid, Cyan);
                if (Bayer(x, mid + 1) < fade * 0.5) cv.Set(x, mid + 1, Teal);
            }
            cv.Fill({nearX - 2, mid - 1, nearX + 1, mid + 2}, Ice);
        }
        return true;
    }
    diagnostics.Error(file, 1, "the issue name is too long for the splash");
    return false;
}

}  // namespace

std::vector<std::uint32_t> PaintSplash(const std::string& issue, const std::string& issueFile,
                                       Diagnostics& diagnostics) {
    Canvas cv;
    Sky(cv);
    Stars(cv);
    Sun(cv);
    Mountains(cv);
    Floor(cv);
    Logo(cv);
    // An empty result means failure, with the reason already in diagnostics.
    if (!IssueLine(cv, issue, issueFile, diagnostics)) return {};
    return cv.Pack(true);
}
