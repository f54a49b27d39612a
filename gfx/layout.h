// Where everything lies on the 800 x 600 interface: the program draws and hit-tests here, and the
// background is painted to match. A rectangle covers columns x..x + width and rows y..y + height.
#pragma once

// The page view; text is clipped to columns 24..752 and rows 169..555, inclusive.
constexpr int TextBoxX = 24;
constexpr int TextBoxY = 169;
constexpr int TextBoxWidth = 728;
constexpr int TextBoxHeight = 386;

// Page text starts 5 pixels in from the box's left edge.
constexpr int PageTextX = TextBoxX + 5;

// The status window's text, clipped to columns 266..511 and rows 61..150.
constexpr int StatusLeft = 266;
constexpr int StatusRight = 511;
constexpr int StatusTop = 61;
constexpr int StatusBottom = 150;
// The top row of each of its seven lines: the page label and name, the tune label and title (or the notice
// that the sound is off), the composer label and name, and the time.
constexpr int StatusLineCount = 7;
constexpr int StatusLineRowTable[StatusLineCount] = {61, 74, 87, 101, 114, 127, 141};
// Its labels are drawn in the pale yellow tint and its values in the orange.
constexpr int StatusLabelTint = 10;
constexpr int StatusValueTint = 9;
// Its painted field reaches this far beyond the ink of its text on every side.
constexpr int StatusFieldMargin = 4;

// The ticker's glyph row, and the columns it is clipped to.
constexpr int TickerY = 569;
constexpr int TickerLeft = 24;
constexpr int TickerRight = 753;

// The scroll bar thumb at TopLine 0; it travels TextBoxHeight + 8 rows down the track.
constexpr int ThumbX = 765;
constexpr int ThumbY = 126;
constexpr int ThumbWidth = 13;
constexpr int ThumbHeight = 30;
constexpr int ThumbTravel = TextBoxHeight + 8;
// The thumb's base layer, and the colour of the slider highlight laid over it at the weight SliderGlow.
constexpr int ThumbAlpha = 70;
constexpr int ThumbRgb[3] = {250, 100, 100};
constexpr int SliderHighlightRgb[3] = {200, 100, 100};
// The slider zone, bounds exclusive: columns 766..777, rows 127..541.
constexpr int SliderLeft = 765;
constexpr int SliderRight = 778;
constexpr int SliderTop = 126;
constexpr int SliderBottom = TextBoxHeight + 156;

// The issue has twelve pages and four tunes. Pages 1..ListedPages have the buttons of the page list; the
// pages after them buttons of their own.
constexpr int PageCount = 12;
constexpr int ListedPages = 10;
constexpr int TuneCount = 4;
// The page list stands in two columns, the first half of it on the left.
constexpr int ListedPagesPerColumn = ListedPages / 2;

// Hotspot ids: the page list's buttons (id = page), the four controls, a tab per tune, then the buttons of the
// pages after the list.
constexpr int MuteTab = ListedPages + 1;
constexpr int ExitTab = MuteTab + 1;
constexpr int ArrowUp = ExitTab + 1;
constexpr int ArrowDown = ArrowUp + 1;
// Tune n's tab is FirstTuneTab + n - 1.
constexpr int FirstTuneTab = ArrowDown + 1;
constexpr int InterviewButton = FirstTuneTab + TuneCount;
constexpr int HelpButton = InterviewButton + 1;
constexpr int HotspotCount = HelpButton;

// The hotspot of page 1..PageCount's button.
constexpr int PageButton(int page) { return page <= ListedPages ? page : InterviewButton + page - ListedPages - 1; }
static_assert(PageButton(PageCount) == HotspotCount, "every page after the list has a button of its own");

// A hotspot's rectangle and the colour of its glow.
struct HotspotRow {
    int x, y, width, height;
    int red, green, blue;
};

constexpr int ButtonGlowRgb[3] = {140, 140, 255};
constexpr int TabGlowRgb[3] = {255, 100, 70};
constexpr int TuneTabGlowRgb[3] = {200, 200, 255};

// The page list: the top left of each button, all of one size, five on the left and five on the right.
constexpr int PageListTable[ListedPages][2] = {{72, 58},  {72, 77},  {72, 97},  {72, 116},  {72, 136},
                                               {539, 58}, {539, 77}, {539, 96}, {539, 115}, {539, 135}};
constexpr int PageListButtonWidth = 169;
constexpr int PageListButtonHeight = 17;
// The tune tabs stand in a row, TuneTabPitch apart from FirstTuneTabX.
constexpr int FirstTuneTabX = 339;
constexpr int TuneTabPitch = 25;
constexpr int TuneTabY = 17;
constexpr int TuneTabWidth = 21;
constexpr int TuneTabHeight = 15;

constexpr HotspotRow Glowing(int x, int y, int width, int height, const int (&rgb)[3]) {
    return {x, y, width, height, rgb[0], rgb[1], rgb[2]};
}

// Built once from the facts above.
struct HotspotRowArray {
    HotspotRow row[HotspotCount];
};

constexpr HotspotRowArray MakeHotspotRows() {
    HotspotRowArray rows = {};
    for (int page = 1; page <= ListedPages; ++page)
        rows.row[page - 1] = Glowing(PageListTable[page - 1][0], PageListTable[page - 1][1], PageListButtonWidth,
                                     PageListButtonHeight, ButtonGlowRgb);
    rows.row[MuteTab - 1] = Glowing(730, 61, 21, 14, TabGlowRgb);
    rows.row[ExitTab - 1] = Glowing(28, 60, 21, 14, TabGlowRgb);
    rows.row[ArrowUp - 1] = Glowing(764, 107, 16, 15, ButtonGlowRgb);
    rows.row[ArrowDown - 1] = Glowing(764, 554, 16, 15, ButtonGlowRgb);
    for (int tune = 1; tune <= TuneCount; ++tune)
        rows.row[FirstTuneTab + tune - 2] =
            Glowing(FirstTuneTabX + (tune - 1) * TuneTabPitch, TuneTabY, TuneTabWidth, TuneTabHeight, TuneTabGlowRgb);
    rows.row[InterviewButton - 1] = Glowing(351, 1, 74, 12, ButtonGlowRgb);
    rows.row[HelpButton - 1] = Glowing(695, 45, 28, 11, ButtonGlowRgb);
    return rows;
}

inline constexpr HotspotRowArray BuiltHotspotRows = MakeHotspotRows();
// The rows of hotspots 1..HotspotCount at 0..HotspotCount - 1.
inline constexpr const HotspotRow (&HotspotRowTable)[HotspotCount] = BuiltHotspotRows.row;
constexpr int FullGlow = 125;

// The selection marks, all at weight 100: the current page's button on the page list, or its own button,
// the current tune's tab and the mute tab while the sound is off.
constexpr int MarkAlpha = 100;
constexpr int PageMarkRgb[3] = {120, 40, 40};
constexpr int ButtonMarkRgb[3] = {190, 60, 60};
constexpr int TuneMarkRgb[3] = {170, 60, 60};
constexpr int MuteMarkRgb[3] = {190, 60, 60};

// The page numbers stand in a gutter outside each column of page buttons, that far from the buttons, so the
// right column's outer edge is the help button's.
constexpr int PageNumberGap = 3;
constexpr int PageNumberWidth = 12;

// The level meter left of the tune tabs: a strip of bars, each of segments lit from the foot up, the lowest
// in pink and the highest in cream; a bar's peak is held a while by its segment alone. The bars stand as far
// from either end of the strip.
constexpr int MeterX = 24;
constexpr int MeterY = 16;
constexpr int MeterWidth = 294;
constexpr int MeterHeight = 16;
constexpr int MeterBarPitch = 7;
constexpr int MeterBarWidth = 5;
constexpr int MeterBarCount = 41;
constexpr int MeterBarLeft = MeterX + (MeterWidth + 1 - (MeterBarCount - 1) * MeterBarPitch - MeterBarWidth) / 2;
static_assert(MeterBarLeft + (MeterBarCount - 1) * MeterBarPitch + MeterBarWidth - 1 ==
                  MeterX + MeterWidth - (MeterBarLeft - MeterX),
              "the bars stand as far from both ends of the strip");
constexpr int MeterSegmentCount = 4;
constexpr int MeterSegmentPitch = 4;
constexpr int MeterSegmentHeight = 3;
// The foot of the lowest segment.
constexpr int MeterFootY = MeterY + MeterHeight - 1;
static_assert(MeterFootY - (MeterSegmentCount - 1) * MeterSegmentPitch - MeterSegmentHeight + 1 > MeterY,
              "the highest segment stands inside the strip");
constexpr unsigned MeterSegmentRgbTable[MeterSegmentCount] = {0xFF40A8, 0xFF6E5A, 0xFFAA44, 0xFFF0B4};
constexpr unsigned MeterUnlitRgb = 0x2A1C5C;
// While the sound is off the meter spells it, in dim red segments.
constexpr unsigned MeterMutedRgb = 0x9A1E3C;

// The speaker on the mute tab: its body is painted; the program draws its waves while the sound is on and a
// cross where they were while it is off, in a 16 x 9 grid whose left columns are the body's.
constexpr int SpeakerX = 733;
constexpr int SpeakerY = 64;
constexpr int SpeakerWidth = 16;
constexpr int SpeakerHeight = 9;
constexpr int SpeakerBodyWidth = 6;
