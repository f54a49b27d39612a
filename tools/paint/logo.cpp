/*
 * Turns the letters' sizes into masks whose pixels are fully ink or fully empty. LogoWord and
 * LogoV get polygons from Letterforms, and Render tests the centre of each pixel against them
 * while moving a pen from letter to letter. Slits are left out row by row during that pass, so the
 * shapes know nothing of them. SmallLogo takes no metrics: it copies a drawn table, with a slit
 * list of its own, through the same kind of pen loop.
 */
#include "logo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// Positions are in pixels from the letter's own top-left corner, y growing downwards; Render adds
// the letter's place in the word.
struct Point {
    double x;
    double y;
};
using Polygon = std::vector<Point>;

// A letter as filled polygons less the counters cut from them.
struct Letterform {
    int width;
    // These may overlap or share edges, since a hit in one of them is enough for ink.
    std::vector<Polygon> ink;
    // A counter cuts through all the letter's ink polygons, so it must stay clear of strokes that
    // should survive.
    std::vector<Polygon> counters;
};

// Even-odd rule at the pixel's centre, nudged off the 45-degree edges so that every edge steps the same way.
bool InsidePolygon(const Polygon& polygon, double px, double py) {
    // The two nudges differ so that a point on either kind of diagonal leaves it: x - y changes by
    // -0.001 and x + y by 0.003.
    px += 1e-3;
    py += 2e-3;
    bool inside = false;
    // j trails i and starts at the last vertex, which closes the outline without repeating its
    // first point.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i];
        const Point b = polygon[j];
        // The first test passes only when the edge's ends lie on different sides of py, so
        // horizontal edges drop out and the division cannot be by zero.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool InsideLetter(const Letterform& letter, double px, double py) {
    for (const Polygon& counter : letter.counters)
        if (InsidePolygon(counter, px, py)) return false;
    for (const Polygon& polygon : letter.ink)
        if (InsidePolygon(polygon, px, py)) return true;
    return false;
}

Polygon Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The letters V O R N A L I S.
std::vector<Letterform> Letterforms(const LogoMetrics& m) {
    const double h = m.height, w = m.width, s = m.stem, b = m.bar, c = m.chamfer;
    // The V's and R's diagonals are 45 degrees, as thick across as a stem.
    const double thick = s * 1.41;
    std::vector<Letterform> letters;

    // Half the width of the V's flat foot, at least half a pixel so the foot spans one column or
    // more.
    const double tip = std::max(0.5, std::round(s * 0.16));
    // Puts the outer diagonal at 45 degrees: with h = w = 60 and tip = 2 the knee is at row 32,
    // and the edge falls 28 rows over 28 columns.
    const double outerKnee = h - w / 2 + tip;
    // Leaves the two diagonals thick rows apart vertically, which is about one stem measured
    // across the stroke.
    const double innerKnee = outerKnee - (thick - s);
    letters.push_back({m.width,
                       {{{0, 0},
                         {s, 0},
                         {s, innerKnee},
                         {w / 2, innerKnee + w / 2 - s},
                         {w - s, innerKnee},
                         {w - s, 0},
                         {w, 0},
                         {w, outerKnee},
                         {w / 2 + tip, h},
                         {w / 2 - tip, h},
                         {0, outerKnee}}},
                       {}});

    // The counters' own chamfer, shared by the O, R and A; below two pixels it would hardly show.
    const double ic = std::max(2.0, c * 0.4);
    letters.push_back({m.width,
                       {{{c, 0}, {w - c, 0}, {w, c}, {w, h - c}, {w - c, h}, {c, h}, {0, h - c}, {0, c}}},
                       {{{s + ic, b},
                         {w - s - ic, b},
                         {w - s, b + ic},
                         {w - s, h - b - ic},
                         {w - s - ic, h - b},
                         {s + ic, h - b},
                         {s, h - b - ic},
                         {s, b + ic}}}});

    const double bowl = std::round(h * 0.55);
    const double notch = std::max(2.0, c * 0.5);
    const double legLeft = std::round(w * 0.35);
    letters.push_back({m.width,
                       {Rect(0, 0, s, h),
                        {{0, 0}, {w - c, 0}, {w, c}, {w, bowl - notch}, {w - notch, bowl}, {0, bowl}},
                        {{legLeft, bowl},
                         {legLeft + thick, bowl},
                         {w, bowl + w - legLeft - thick},
                         {w, h},
                         {w - s, h},
                         {w - s, bowl + w - s - legLeft}}},
                       {{{s, b}, {w - s - ic, b}, {w - s, b + ic}, {w - s, bowl - b}, {s, bowl - b}}}});

    // The N's diagonal falls two rows a column, the steepest even stair that fits between its stems.
    const double span = w - 2 * s;
    // The stroke's height down a column. Both its edges fall two rows a column, so along a row it
    // covers band / 2.
    const double band = thick * 2.0 * 1.1;
    letters.push_back({m.width,
                       {Rect(0, 0, s, h),
                        Rect(w - s, 0, w, h),
                        {{s, 0}, {w - s, 2 * span}, {w - s, h}, {s + (h - band) / 2, h}, {s, band}}},
                       {}});

    const double crossbar = std::round(h * 0.48);
    letters.push_back(
        {m.width,
         {{{c, 0},
           {w - c, 0},
           {w, c},
           {w, h},
           {w - s, h},
           {w - s, crossbar + b},
           {s, crossbar + b},
           {s, h},
           {0, h},
           {0, c}}},
         {{{s + ic, b}, {w - s - ic, b}, {w - s, b + ic}, {w - s, crossbar}, {s, crossbar}, {s, b + ic}}}});

    // Rounded first, so the cast to the integer letter width below loses nothing.
    const double narrow = std::round(w * 0.85);
    letters.push_back({static_cast<int>(narrow), {Rect(0, 0, s, h), Rect(0, h - b * 1.4, narrow, h)}, {}});

    letters.push_back({m.stem, {Rect(0, 0, s, h)}, {}});

    // Sets the middle bar a little high: h = 60 and b = 8 give row 23, with 23 rows above the bar
    // and 29 below.
    const double midTop = std::round((h - b) * 0.45);
    const double midBottom = midTop + b;
    const double cut = std::max(2.0, c * 0.5);
    letters.push_back(
        {m.width,
         {{{c, 0}, {w, 0}, {w, b}, {s, b}, {s, midTop}, {0, midTop}, {0, c}},
          {{0, midTop}, {w - cut, midTop}, {w, midTop + cut}, {w, midBottom}, {cut, midBottom}, {0, midBottom - cut}},
          {{w - s, midBottom}, {w, midBottom}, {w, h - c}, {w - c, h}, {0, h}, {0, h - b}, {w - s, h - b}}},
         {}});
    return letters;
}

Mask Render(const std::vector<Letterform>& letters, const LogoMetrics& m, const std::vector<Slit>& slits) {
    // Starting at minus one gap cancels the gap that the loop adds after the last letter.
    int width = -m.gap;
    for (const Letterform& letter : letters) width += letter.width + m.gap;
    Mask mask(width, m.height);
    int pen = 0;
    for (const Letterform& letter : letters) {
        for (int y = 0; y < m.height; ++y) {
            const bool slit = std::any_of(slits.begin(), slits.end(),
                                          [y](const Slit& s) { return y >= s.top && y < s.top + s.height; });
            // The mask starts empty, so skipping the row is all it takes to cut the slit.
            if (slit) continue;
            for (int x = 0; x < letter.width; ++x)
                if (InsideLetter(letter, x + 0.5, y + 0.5)) mask.Raise(pen + x, y, 1.0);
        }
        pen += letter.width + m.gap;
    }
    return mask;
}

// The plate's letters, drawn at their size: 13 rows, stems of three pixels, the same cuts and stairs as the
// big letters, and the slits cut by SmallLogo.
constexpr int SmallRows = 13;
// In the word's order. All rows of a letter need the same length, because SmallLogo takes the
// width from the first row and indexes the others by it.
const std::array<std::array<const char*, SmallRows>, 8> SmallLetterTable = {{
    {"###......###", "###......###", "###......###", "###......###", "###......###", "###......###", "###......###",
     ".###....###.", "..###..###..", "...######...", "....####....", ".....##.....", ".....##....."},
    {"...######...", "..########..", ".###....###.", "###......###", "###......###", "###......###", "###......###",
     "###......###", "###......###", "###......###", ".###....###.", "..########..", "...######..."},
    {"#########...", "##########..", "###.....###.", "###......###", "###......###", "###.....###.", "##########..",
     "#########...", "###...###...", "###....###..", "###.....###.", "###......###", "###......###"},
    {"#####....###", "#####....###", "######...###", "######...###", "###.###..###", "###.###..###", "###..###.###",
     "###..###.###", "###...######", "###...######", "###....#####", "###....#####", "###.....####"},
    {"...######...", "..########..", ".###....###.", "###......###", "###......###", "###......###", "############",
     "############", "###......###", "###......###", "###......###", "###......###", "###......###"},
    {"###.......", "###.......", "###.......", "###.......", "###.......", "###.......", "###.......", "###.......",
     "###.......", "###.......", "##########", "##########", "##########"},
    {"###", "###", "###", "###", "###", "###", "###", "###", "###", "###", "###", "###", "###"},
    {"...#########", "..##########", ".###........", "###.........", "###.........", "###########.", ".###########",
     ".........###", ".........###", ".........###", "........###.", "##########..", "#########..."},
}};
// Row 10 alone stays blank, although the table holds ink there.
const std::vector<Slit> SmallSlits = {{10, 1}};

}  // namespace

Mask LogoWord(const LogoMetrics& metrics, const std::vector<Slit>& slits) {
    return Render(Letterforms(metrics), metrics, slits);
}

// Relies on Letterforms putting the V first. With one letter the gaps cancel, so the mask is
// exactly metrics.width wide.
Mask LogoV(const LogoMetrics& metrics, const std::vector<Slit>& slits) {
    return Render({Letterforms(metrics).front()}, metrics, slits);
}

Mask SmallLogo() {
    constexpr int Gap = 4;
    int width = -Gap;
    // The letters take 85 columns and the seven gaps 28, which makes the mask 113 x 13.
    for (const auto& letter : SmallLetterTable) width += static_cast<int>(std::string(letter[0]).size()) + Gap;
    Mask mask(width, SmallRows);
    int pen = 0;
    for (const auto& letter : SmallLetterTable) {
        const int letterWidth = static_cast<int>(std::string(letter[0]).size());
        for (int row = 0; row < SmallRows; ++row) {
            const bool slit = std::any_of(SmallSlits.begin(), SmallSlits.end(),
                                          [row](const Slit& s) { return row >= s.top && row < s.top + s.height; });
            for (int x = 0; x < letterWidth && !slit; ++x)
                if (letter[static_cast<std::size_t>(row)][x] == '#') mask.Raise(pen + x, row, 1.0);
        }
        pen += letterWidth + Gap;
    }
    return mask;
}
