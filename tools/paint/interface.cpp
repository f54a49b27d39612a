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
// The groove the thumb travels: its box at the top, down ThumbTravel rows.
constexpr Box Track{ThumbX, ThumbY, ThumbX + ThumbWidth, ThumbY + ThumbTravel + ThumbHeight};
constexpr int HorizonRow = 160;

constexpr Box Hotspot(int id) { return FromRect(HotspotRowTable[id - 1]); }
constexpr Box PageButtonBox(int page) { return Hotspot(PageButton(page)); }

Rgb FromWord(unsigned rgb) {
    return {static_cast<double>(rgb >> 16), static_cast<double>(rgb >> 8 & 0xFF), static_cast<double>(rgb & 0xFF)};
}

// The strips either side of the tune tabs, the meter's and the month's, as far from the tabs on both sides
// however many tunes there are; the program lights the meter's bars where layout.h has them.
constexpr int StripGap = 21;
constexpr Box MeterStrip = FromRect(MeterX, MeterY, MeterWidth, MeterHeight);
static_assert(MeterStrip.x1 == Hotspot(FirstTuneTab).x0 - StripGap, "the meter keeps its distance from the tabs");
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

// Beside the tune tabs, the level meter at rest: every segment unlit; the program lights them as the tune plays.
void Meter(Canvas& cv, Box b) {
    Strip(cv, b);
    for (int bar = 0; bar < MeterBarCount; ++bar)
        for (int k = 0; k < MeterSegmentCount; ++k) {
            const int x = MeterBarLeft + bar * MeterBarPitch, y = MeterFootY - k * MeterSegmentPitch;
            cv.Fill({x, y - MeterSegmentHeight + 1, x + MeterBarWidth - 1, y}, FromWord(MeterUnlitRgb));
        }
}

// The issue's month on a display of its own, between chevrons mirrored as the deck is; what stops it, or empty.
std::string MonthDisplay(Canvas& cv, Box b, const std::string& issue) {
    Strip(cv, b);
    if (FirstWithoutSmallCap(issue) != 0) return "the interface's capitals cannot show the issue name";
    const Label month = Place(SetSmallCaps(issue, 2), b);
    const Box ink = Footprint(month);
    // The chevrons point away from the month, brightest at the display's ends, a dotted line between.
    constexpr int Chevrons = 28;
    if (!Contains({b.x0 + Chevrons, b.y0, b.x1 - Chevrons, b.y1}, ink))
        return "the issue name is too long for its display";
    Print(cv, month, Cyan);
    const int mid = (b.y0 + b.y1) / 2;
    for (int i = 0; i < 3; ++i) {
        const int left = b.x0 + 8 + i * 6, right = b.x1 - 8 - i * 6;
        const Rgb c = i == 0 ? Ice : (i == 1 ? Cyan : Teal);
        for (int d = 0; d < 3; ++d) {
            cv.Set(left + 2 - d, mid - 2 + d, c), cv.Set(left + 2 - d, mid + 2 - d, c);
            cv.Set(right - 2 + d, mid - 2 + d, c), cv.Set(right - 2 + d, mid + 2 - d, c);
        }
    }
    for (int x = ink.x1 + 8; x <= b.x1 - Chevrons; x += 3) cv.Set(x, mid, Teal);
    for (int x = b.x0 + Chevrons; x <= ink.x0 - 8; x += 3) cv.Set(x, mid, Teal);
    return "";
}

// A control's face filling exactly its hotspot: a black key raised by a two-pixel bevel in its accent, lit
// from the top left, so the label inside keeps every bit of contrast the mark and the glow leave.
void Key(Canvas& cv, Box b, Rgb lit, Rgb shade) {
    cv.Fill(b, KeyFace);
    const Rgb inner = Mix(lit, KeyFace, 0.55);
    cv.HLine(b.x0 + 1, b.x1 - 1, b.y0 + 1, inner);
    cv.VLine(b.x0 + 1, b.y0 + 1, b.y1 - 1, inner);
    cv.HLine(b.x0 + 2, b.x1 - 1, b.y1 - 1, Mix(shade, KeyFace, 0.6));
    cv.VLine(b.x1 - 1, b.y0 + 2, b.y1 - 1, Mix(shade, KeyFace, 0.6));
    cv.HLine(b.x0, b.x1, b.y0, lit);
    cv.VLine(b.x0, b.y0, b.y1, lit);
    cv.HLine(b.x0 + 1, b.x1, b.y1, shade);
    cv.VLine(b.x1, b.y0 + 1, b.y1, shade);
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
            cv.Set(cx + i + w, cy + i, KeyInk);
            cv.Set(cx - i + w, cy + i, KeyInk);
        }
    }
}

// The speaker's body; its waves, or the cross of silence, are the program's.
void SpeakerBody(Canvas& cv) {
    static const char BodyTable[SpeakerHeight][SpeakerBodyWidth + 1] = {
        ".....#", "....##", "...###", "######", "######", "######", "...###", "....##", ".....#"};
    for (int y = 0; y < SpeakerHeight; ++y)
        for (int x = 0; x < SpeakerBodyWidth; ++x)
            if (BodyTable[y][x] == '#') cv.Set(SpeakerX + x, SpeakerY + y, KeyInk);
}

void ArrowMark(Canvas& cv, Box b, bool up) {
    const int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    for (int row = 0; row < 4; ++row) {
        const int y = up ? cy - 2 + row : cy + 2 - row;
        cv.HLine(cx - row, cx + row + 1, y, KeyInk);
    }
}

// Paint's capitals, for the smallest labels: the month, the page numbers, the two small keys.
bool SmallLabel(Canvas& cv, const std::string& text, Box b, Rgb ink, int tracking = 1) {
    if (FirstWithoutSmallCap(text) != 0) return false;
    Print(cv, Place(SetSmallCaps(text, tracking), b), ink);
    return true;
}

// The page numbers in a dark gutter outside each column of buttons, level with their buttons.
void PageNumbers(Canvas& cv) {
    for (int column = 0; column < 2; ++column) {
        const Box first = PageButtonBox(1 + column * ListedPagesPerColumn);
        const Box last = PageButtonBox((column + 1) * ListedPagesPerColumn);
        const int x0 = column == 0 ? first.x0 - PageNumberGap - PageNumberWidth : first.x1 + PageNumberGap + 1;
        const Box gutter{x0, first.y0, x0 + PageNumberWidth - 1, last.y1};
        cv.Fill(gutter, Night0);
        cv.Frame(Grow(gutter, 1), Night2);
        for (int page = 1 + column * ListedPagesPerColumn; page <= (column + 1) * ListedPagesPerColumn; ++page) {
            const Box b = PageButtonBox(page);
            const std::string number = (page < 10 ? "0" : "") + std::to_string(page);
            SmallLabel(cv, number, {gutter.x0, b.y0, gutter.x1, b.y1}, Ice);
        }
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

// The field reaches StatusFieldMargin beyond the ink of the text on every side: capitals stand on rows 2..8
// of their cells, a cell's first column is its bearing, and the 28th character shows three columns.
void StatusField(Canvas& cv) {
    const Box ink{StatusLeft + 1, StatusLineRowTable[0] + 2, StatusRight, StatusLineRowTable[StatusLineCount - 1] + 8};
    const Box field = Grow(ink, StatusFieldMargin);
    cv.Fill(Grow(field, 2), Night0);
    cv.Frame(Grow(field, 3), Teal);
    Brackets(cv, Grow(field, 3), Cyan, 6);
    for (int y = field.y0; y <= field.y1; ++y) {
        const double t = (y - field.y0) / static_cast<double>(field.y1 - field.y0);
        for (int x = field.x0; x <= field.x1; ++x)
            cv.Set(x, y, y % 2 == 1 ? StatusBlueDeep : Mix(StatusBlue, StatusBlueDeep, t));
    }
}

// The groove is black: the thumb is a faint tint of what lies under it, and stands out most on black. Both
// arrows and the groove sit in one bay of their own, so that no line of the floor runs into the lower arrow.
void ScrollTrack(Canvas& cv) {
    const Box bay =
        Grow(Box{Hotspot(ArrowUp).x0, Hotspot(ArrowUp).y0, Hotspot(ArrowDown).x1, Hotspot(ArrowDown).y1}, 3);
    cv.Fill(bay, Night0);
    cv.Frame(bay, Teal);
    Brackets(cv, bay, Cyan, 6);
    cv.Fill(Grow(Track, 1), Night0);
    cv.Frame(Grow(Track, 2), Teal);
    cv.Fill(Track, Rgb{0.0, 0.0, 0.0});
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
        Print(cv, *fit, KeyInk);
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
    for (int page = 1; page <= PageCount; ++page) Key(cv, PageButtonBox(page), Cyan, Mix(Teal, Cyan, 0.5));
    for (int tune = 0; tune < TuneCount; ++tune) {
        const Box b = Hotspot(FirstTuneTab + tune);
        Key(cv, b, Gold, Orange);
        Print(cv, Place(SetText(font, std::string(1, static_cast<char>('1' + tune)), GlyphWidth), b, b.y0 + 3), KeyInk);
    }
    Key(cv, Hotspot(ExitTab), Pink, Magenta);
    ExitMark(cv, Hotspot(ExitTab));
    Key(cv, Hotspot(MuteTab), Pink, Magenta);
    SpeakerBody(cv);
    Key(cv, Hotspot(ArrowUp), Cyan, Mix(Teal, Cyan, 0.5));
    ArrowMark(cv, Hotspot(ArrowUp), true);
    Key(cv, Hotspot(ArrowDown), Cyan, Mix(Teal, Cyan, 0.5));
    ArrowMark(cv, Hotspot(ArrowDown), false);
    if (!Labels(cv, font, names, namesFile, diagnostics)) return {};
    return cv.Pack(false);
}
