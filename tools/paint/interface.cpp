#include "interface.h"

#include <algorithm>
#include <cmath>

#include "gfx/font.h"
#include "gfx/layout.h"
#include "inks.h"
#include "logo.h"

namespace {

constexpr Box TextArea{TextBoxX, TextBoxY, TextBoxX + TextBoxWidth, TextBoxY + TextBoxHeight};
constexpr Box TickerArea{TickerLeft, TickerY, TickerRight, TickerY + GlyphHeight - 1};
constexpr Box StatusArea{StatusLeft, StatusTop, StatusRight, StatusBottom};
// The groove the thumb travels: its box at the top, down ThumbTravel rows.
constexpr Box Track{ThumbX, ThumbY, ThumbX + ThumbWidth, ThumbY + ThumbTravel + ThumbHeight};
constexpr int HorizonRow = 160;

constexpr Box Hotspot(int id) { return FromRect(HotspotRowTable[id - 1]); }
constexpr Box PageButtonBox(int page) { return Hotspot(PageButton(page)); }

// The strips either side of the tune tabs, the meter's and the month's, as far from the tabs on both sides
// however many tunes there are.
constexpr int StripGap = 21;
constexpr Box MeterStrip{24, 16, Hotspot(FirstTuneTab).x0 - StripGap, 32};
constexpr Box MonthStrip{Hotspot(FirstTuneTab + TuneCount - 1).x1 + StripGap, 16, 750, 32};

// Corner brackets, the frames' only ornament.
void Brackets(Canvas& cv, Box b, Rgb c, int arm) {
    for (int i = 0; i < arm; ++i) {
        cv.Set(b.x0 + i, b.y0, c), cv.Set(b.x0, b.y0 + i, c);
        cv.Set(b.x1 - i, b.y0, c), cv.Set(b.x1, b.y0 + i, c);
        cv.Set(b.x0 + i, b.y1, c), cv.Set(b.x0, b.y1 - i, c);
        cv.Set(b.x1 - i, b.y1, c), cv.Set(b.x1, b.y1 - i, c);
    }
}

// The deck is the splash's sky, darkest at the top, with a few stars; below the horizon the page lies on its
// grid, which shows in the margins.
void Sky(Canvas& cv) {
    const Rgb BandTable[] = {Night1, Night2, Night3, Plum, Wine};
    for (int y = 0; y < HorizonRow; ++y) {
        const double t = std::pow(y / static_cast<double>(HorizonRow), 1.6) * 4.0;
        const int band = std::min(3, static_cast<int>(t));
        for (int x = 0; x < ScreenWidth; ++x) cv.DitherPixel(x, y, BandTable[band], BandTable[band + 1], t - band);
    }
    // The sun has just set behind the status window: its glow warms the sky above the horizon there.
    for (int y = HorizonRow - 70; y < HorizonRow; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const double d = std::hypot((x + 0.5 - ScreenWidth / 2.0) / 2.6, (y + 0.5 - HorizonRow) * 1.0);
            const double glow = Clamp01(1.0 - d / 70.0);
            if (glow > 0.0 && Bayer(x, y) < glow * glow * 1.4) cv.Set(x, y, glow > 0.55 ? Coral : Magenta);
        }
    Rng rng(0xdec5U);
    for (int i = 0; i < 160; ++i) {
        const int x = static_cast<int>(rng.Unit() * ScreenWidth);
        const int y = static_cast<int>(rng.Unit() * (HorizonRow - 30));
        const double bright = rng.Unit();
        cv.Set(x, y, bright > 0.9 ? Ice : (bright > 0.6 ? Lavender : Night5));
    }
}

void Floor(Canvas& cv) {
    constexpr double VanishX = ScreenWidth / 2.0;
    for (int y = HorizonRow + 1; y < ScreenHeight; ++y) {
        const double dist = y - HorizonRow;
        const double t = dist / (ScreenHeight - HorizonRow);
        for (int x = 0; x < ScreenWidth; ++x) cv.DitherPixel(x, y, Night0, Night1, 0.9 - 0.6 * t);
    }
    const auto line = [&cv](int x, int y) {
        const double t = (y - HorizonRow) / static_cast<double>(ScreenHeight - HorizonRow);
        cv.Set(x, y, t < 0.15 ? Plum : (t < 0.5 ? Night4 : Teal));
    };
    for (int m = 0; m < 60; ++m) {
        const int y = HorizonRow + static_cast<int>(std::lround(900.0 / (m + 2.2)));
        if (y < ScreenHeight && y - HorizonRow >= 4)
            for (int x = 0; x < ScreenWidth; ++x) line(x, y);
    }
    for (int k = -30; k <= 30; ++k)
        for (int y = HorizonRow + 2; y < ScreenHeight; ++y) {
            const int x = static_cast<int>(std::floor(VanishX + k * 0.9 * (y - HorizonRow)));
            if (x >= 0 && x < ScreenWidth) line(x, y);
        }
}

void Edges(Canvas& cv) {
    cv.Frame({0, 0, ScreenWidth - 1, ScreenHeight - 1}, Night0);
    cv.Frame({1, 1, ScreenWidth - 2, ScreenHeight - 2}, Night3);
    Brackets(cv, {1, 1, ScreenWidth - 2, ScreenHeight - 2}, Teal, 10);
}

// A line that glows in the middle and fades into the panel at its ends, in the dither.
void FadingLine(Canvas& cv, int x0, int x1, int y, Rgb c, int fade) {
    for (int x = x0; x <= x1; ++x) {
        const double f = std::min(1.0, std::min(x - x0 + 1, x1 - x + 1) / static_cast<double>(fade));
        if (Bayer(x, y) < f) cv.Set(x, y, c);
    }
}

// The splash's horizon: a pink line with magenta either side, across the deck.
void Horizon(Canvas& cv) {
    FadingLine(cv, 4, ScreenWidth - 5, HorizonRow - 1, Magenta, 160);
    FadingLine(cv, 4, ScreenWidth - 5, HorizonRow, Pink, 120);
    FadingLine(cv, 4, ScreenWidth - 5, HorizonRow + 1, Magenta, 160);
}

// A black area the program draws into, sunk into the deck: a dark ring, a teal line and cyan corners.
void Well(Canvas& cv, Box area) {
    cv.Fill(Grow(area, 2), Night0);
    cv.Frame(Grow(area, 3), Teal);
    Brackets(cv, Grow(area, 3), Cyan, 6);
    cv.Fill(area, Rgb{0.0, 0.0, 0.0});
}

// A recessed strip beside the tune tabs.
void Strip(Canvas& cv, Box b) {
    cv.Fill(b, Night0);
    cv.Frame(Grow(b, 1), Night0);
    cv.Frame(Grow(b, 2), Teal);
}

// Beside the tune tabs, a spectrum analyser caught in mid-tune: bars of lit segments in the sun's colours, pink
// at the foot to gold at the top, each with the peak it last reached held above it.
void Meter(Canvas& cv, Box b) {
    Strip(cv, b);
    const Rgb SegmentTable[5] = {Pink, Coral, Orange, Gold, Cream};
    for (int x = b.x0 + 2, i = 0; x + 2 <= b.x1 - 1; x += 4, ++i) {
        const double u = (x - b.x0) / static_cast<double>(b.x1 - b.x0);
        const double level = Clamp01(0.55 + 0.3 * std::sin(u * 9.0 + 0.6) * std::cos(u * 3.1) +
                                     0.25 * (HashUnit(i, 0, 77U) - 0.5) - 0.2 * u);
        const int lit = 1 + static_cast<int>(level * 4.0);
        const int peak = std::min(4, lit + (HashUnit(i, 1, 77U) < 0.6 ? 1 : 0));
        for (int k = 0; k < 5; ++k) {
            const int y = b.y1 - 1 - k * 3;
            const Rgb c = k < lit ? SegmentTable[k] : Night2;
            cv.Fill({x, y - 1, x + 2, y}, c);
            if (k == peak && k >= lit) cv.Fill({x, y, x + 2, y}, Cream);
        }
    }
}

// The issue's month on a display of its own, between chevrons that point to the tabs; what stops it, or empty.
std::string MonthDisplay(Canvas& cv, Box b, const std::string& issue) {
    Strip(cv, b);
    if (FirstWithoutSmallCap(issue) != 0) return "the interface's capitals cannot show the issue name";
    const Label month = Place(SetSmallCaps(issue, 2), b);
    const Box ink = Footprint(month);
    if (!Contains({b.x0 + 28, b.y0, b.x1 - 4, b.y1}, ink)) return "the issue name is too long for its display";
    Print(cv, month, Cyan);
    for (int i = 0; i < 3; ++i) {
        const int x = b.x0 + 8 + i * 6;
        const Rgb c = i == 0 ? Ice : (i == 1 ? Cyan : Teal);
        for (int d = 0; d < 3; ++d)
            cv.Set(x + 2 - d, (b.y0 + b.y1) / 2 - 2 + d, c), cv.Set(x + 2 - d, (b.y0 + b.y1) / 2 + 2 - d, c);
    }
    for (int x = ink.x1 + 8; x <= b.x1 - 4; x += 3) cv.Set(x, (b.y0 + b.y1) / 2, Teal);
    for (int x = b.x0 + 28; x <= ink.x0 - 8; x += 3) cv.Set(x, (b.y0 + b.y1) / 2, Teal);
    return "";
}

// A control's face filling exactly its hotspot: a rim in the control's accent and a dark glass face that keeps
// a white label legible under the fixed glows and marks.
void Key(Canvas& cv, Box b, Rgb lit, Rgb shade) {
    cv.Fill(b, Night0);
    cv.HLine(b.x0, b.x1, b.y0, lit);
    cv.VLine(b.x0, b.y0, b.y1, lit);
    cv.HLine(b.x0 + 1, b.x1, b.y1, shade);
    cv.VLine(b.x1, b.y0 + 1, b.y1, shade);
    cv.HLine(b.x0 + 1, b.x1 - 1, b.y0 + 1, Night2);
}

// The shadow the deck's controls cast, down and to the right.
void Shadow(Canvas& cv, Box b) {
    cv.HLine(b.x0 + 1, b.x1 + 1, b.y1 + 1, Night0);
    cv.VLine(b.x1 + 1, b.y0 + 1, b.y1 + 1, Night0);
}

void ExitMark(Canvas& cv, Box b) {
    const int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    for (int i = -3; i <= 3; ++i) {
        for (int w = 0; w <= 1; ++w) {
            cv.Set(cx + i + w, cy + i, White);
            cv.Set(cx - i + w, cy + i, White);
        }
    }
}

// A speaker with two waves: white body, the waves in ice and blush.
void SpeakerMark(Canvas& cv, Box b) {
    static const char* const SpeakerTable[] = {
        ".....#....1..2..", "....##.....1..2.", "...###..1..1..2.", "#####....1..1..2", "#####....1..1..2",
        "#####....1..1..2", "...###..1..1..2.", "....##.....1..2.", ".....#....1..2..",
    };
    const int left = b.x0 + 3, top = (b.y0 + b.y1) / 2 - 4;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = SpeakerTable[y][x];
            if (c != '.') cv.Set(left + x, top + y, c == '#' ? White : (c == '1' ? Ice : Blush));
        }
}

void ArrowMark(Canvas& cv, Box b, bool up) {
    const int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    for (int row = 0; row < 4; ++row) {
        const int y = up ? cy - 2 + row : cy + 2 - row;
        cv.HLine(cx - row, cx + row + 1, y, White);
    }
}

// Paint's capitals, for the smallest labels: the month, the page numbers, the two small keys.
bool SmallLabel(Canvas& cv, const std::string& text, Box b, Rgb ink, int tracking = 1) {
    if (FirstWithoutSmallCap(text) != 0) return false;
    Print(cv, Place(SetSmallCaps(text, tracking), b), ink);
    return true;
}

// The page numbers beside their buttons, each joined to its button by a cyan dot.
void PageNumbers(Canvas& cv) {
    for (int page = 1; page <= ListedPages; ++page) {
        const Box b = PageButtonBox(page);
        const std::string number = (page < 10 ? "0" : "") + std::to_string(page);
        const bool left = b.x0 < ScreenWidth / 2;
        const Box slot = left ? Box{b.x0 - 17, b.y0, b.x0 - 4, b.y1} : Box{b.x1 + 4, b.y0, b.x1 + 17, b.y1};
        SmallLabel(cv, number, slot, Teal);
        cv.Set(left ? b.x0 - 3 : b.x1 + 3, (b.y0 + b.y1) / 2, Cyan);
    }
}

// The title plate: the small logo, chrome above and the sun's colours below, between two cyan lines.
void Plate(Canvas& cv) {
    cv.Fill(TitlePlate, Night0);
    cv.Frame(TitlePlate, Teal);
    Brackets(cv, TitlePlate, Cyan, 4);
    const Label logo = Place(SmallLogo(), TitlePlate);
    for (int y = 0; y < logo.mask.Height(); ++y) {
        static const Rgb RowTable[13] = {Cyan, Cyan, Ice,    Ice,    White, White, White,
                                         Gold, Gold, Orange, Orange, Coral, Pink};
        for (int x = 0; x < logo.mask.Width(); ++x)
            if (logo.mask.At(x, y) > 0.5) cv.Set(logo.x + x, logo.y + y, RowTable[y]);
    }
    const Box ink = Footprint(logo);
    const int mid = (ink.y0 + ink.y1) / 2;
    for (int side = -1; side <= 1; side += 2) {
        const int nearX = side < 0 ? ink.x0 - 8 : ink.x1 + 8;
        const int farX = side < 0 ? TitlePlate.x0 + 8 : TitlePlate.x1 - 8;
        for (int x = std::min(nearX, farX); x <= std::max(nearX, farX); ++x) {
            const double f = 1.0 - std::abs(x - nearX) / static_cast<double>(std::abs(farX - nearX));
            if (Bayer(x, mid) < f) cv.Set(x, mid, Cyan);
        }
        cv.Fill({nearX - 1, mid - 1, nearX + 1, mid + 1}, Cyan);
    }
}

void StatusField(Canvas& cv) {
    cv.Fill(Grow(StatusArea, 2), Night0);
    cv.Frame(Grow(StatusArea, 3), Teal);
    Brackets(cv, Grow(StatusArea, 3), Cyan, 6);
    for (int y = StatusArea.y0; y <= StatusArea.y1; ++y) {
        const double t = (y - StatusArea.y0) / static_cast<double>(StatusArea.y1 - StatusArea.y0);
        for (int x = StatusArea.x0; x <= StatusArea.x1; ++x)
            cv.Set(x, y, y % 2 == 1 ? StatusBlueDeep : Mix(StatusBlue, StatusBlueDeep, t));
    }
}

void ScrollTrack(Canvas& cv) {
    cv.Fill(Grow(Track, 1), Night0);
    cv.Frame(Grow(Track, 2), Teal);
    cv.Fill(Track, Night0);
    const int mid = (Track.x0 + Track.x1) / 2;
    for (int y = Track.y0 + 3; y <= Track.y1 - 3; ++y)
        if (y % 4 < 2) cv.Fill({mid, y, mid + 1, y}, Night3);
}

// The full buttons set the font at an 8-pixel advance, or 7 where a name needs it; one top row for all keeps
// the columns' baselines even. The small keys show their name's last word in paint's capitals.
bool Labels(Canvas& cv, const GlyphStrip& font, const std::vector<PageName>& names, const std::string& file,
            Diagnostics& diagnostics) {
    bool fits = true;
    for (int page = 1; page <= static_cast<int>(names.size()); ++page) {
        const Box b = PageButtonBox(page);
        std::string text = names[static_cast<std::size_t>(page - 1)].text;
        while (text.size() > 1 && (text.back() == '.' || text.back() == ' ')) text.pop_back();
        // The small keys are too low for more than two rows of rim above and below their capitals.
        const Box face = page <= ListedPages ? Grow(b, -3) : Box{b.x0 + 3, b.y0 + 2, b.x1 - 3, b.y1 - 2};
        std::vector<Label> tries;
        if (page <= ListedPages) {
            for (int advance : {8, 7}) tries.push_back(Place(SetText(font, text, advance), b, b.y0 + 3));
        } else {
            const std::size_t space = text.rfind(' ');
            const std::string word = space == std::string::npos ? text : text.substr(space + 1);
            if (const char c = FirstWithoutSmallCap(word)) {
                diagnostics.Error(file, names[static_cast<std::size_t>(page - 1)].line,
                                  "page " + std::to_string(page) +
                                      "'s key shows its name's last word, and its capitals have no '" +
                                      std::string(1, c) + "'");
                fits = false;
                continue;
            }
            for (int tracking : {2, 1}) tries.push_back(Place(SetSmallCaps(word, tracking), b));
        }
        const auto fit =
            std::find_if(tries.begin(), tries.end(), [face](const Label& l) { return Contains(face, Footprint(l)); });
        if (fit == tries.end()) {
            diagnostics.Error(file, names[static_cast<std::size_t>(page - 1)].line,
                              "page " + std::to_string(page) + "'s name is too long for its button");
            fits = false;
            continue;
        }
        Print(cv, *fit, White);
    }
    return fits;
}

}  // namespace

std::vector<std::uint32_t> PaintInterface(const GlyphStrip& font, const std::vector<PageName>& names,
                                          const std::string& namesFile, const std::string& issue,
                                          const std::string& issueFile, Diagnostics& diagnostics) {
    Canvas cv;
    Sky(cv);
    Floor(cv);
    Edges(cv);
    Horizon(cv);
    Meter(cv, MeterStrip);
    if (const std::string stop = MonthDisplay(cv, MonthStrip, issue); !stop.empty()) {
        diagnostics.Error(issueFile, 1, stop);
        return {};
    }
    Plate(cv);
    StatusField(cv);
    Well(cv, {TextArea.x0, TextArea.y0, TextArea.x1, TextArea.y1 + 1});
    Well(cv, TickerArea);
    ScrollTrack(cv);
    PageNumbers(cv);

    // Controls last, so that nothing reaches into them.
    for (int id = 1; id <= HotspotCount; ++id) Shadow(cv, Hotspot(id));
    for (int page = 1; page <= PageCount; ++page) Key(cv, PageButtonBox(page), Cyan, Teal);
    for (int tune = 0; tune < TuneCount; ++tune) {
        const Box b = Hotspot(FirstTuneTab + tune);
        Key(cv, b, Gold, Orange);
        Print(cv, Place(SetText(font, std::string(1, static_cast<char>('1' + tune)), GlyphWidth), b, b.y0 + 3), White);
    }
    Key(cv, Hotspot(ExitTab), Pink, Magenta);
    ExitMark(cv, Hotspot(ExitTab));
    Key(cv, Hotspot(MuteTab), Pink, Magenta);
    SpeakerMark(cv, Hotspot(MuteTab));
    Key(cv, Hotspot(ArrowUp), Cyan, Teal);
    ArrowMark(cv, Hotspot(ArrowUp), true);
    Key(cv, Hotspot(ArrowDown), Cyan, Teal);
    ArrowMark(cv, Hotspot(ArrowDown), false);
    if (!Labels(cv, font, names, namesFile, diagnostics)) return {};
    return cv.Pack(false);
}
