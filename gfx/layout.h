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
// The thumb is a box of this weight and colour over the track; the slider's glow lays a second over it.
constexpr int ThumbAlpha = 70;
constexpr int ThumbRgb[3] = {250, 100, 100};
constexpr int SliderGlowRgb[3] = {200, 100, 100};
// The slider zone, bounds exclusive: columns 766..777, rows 127..541.
constexpr int SliderLeft = 765;
constexpr int SliderRight = 778;
constexpr int SliderTop = 126;
constexpr int SliderBottom = TextBoxHeight + 156;

constexpr int HotspotCount = 20;
// Hotspot ids 1..PageButtonCount are the page buttons of pages 1..10, half in each column.
constexpr int PageButtonCount = 10;
constexpr int PageButtonsPerColumn = PageButtonCount / 2;
constexpr int MuteTab = 11;
constexpr int ExitTab = 12;
constexpr int ArrowUp = 13;
constexpr int ArrowDown = 14;
// Tune n's tab is FirstTuneTab + n - 1.
constexpr int FirstTuneTab = 15;
constexpr int InterviewButton = 19;
constexpr int HelpButton = 20;

// x, y, width, height, and the red, green, blue of the glow, of hotspots 1..20.
constexpr int HotspotRowTable[HotspotCount][7] = {
    {72, 58, 169, 17, 140, 140, 255},   {72, 77, 169, 17, 140, 140, 255},  {72, 97, 169, 17, 140, 140, 255},
    {72, 116, 169, 17, 140, 140, 255},  {72, 136, 169, 17, 140, 140, 255}, {539, 58, 169, 17, 140, 140, 255},
    {539, 77, 169, 17, 140, 140, 255},  {539, 96, 169, 17, 140, 140, 255}, {539, 115, 169, 17, 140, 140, 255},
    {539, 135, 169, 17, 140, 140, 255}, {730, 61, 21, 14, 255, 100, 70},   {28, 60, 21, 14, 255, 100, 70},
    {764, 107, 16, 15, 140, 140, 255},  {764, 554, 16, 15, 140, 140, 255}, {339, 17, 21, 15, 200, 200, 255},
    {364, 17, 21, 15, 200, 200, 255},   {389, 17, 21, 15, 200, 200, 255},  {414, 17, 21, 15, 200, 200, 255},
    {351, 1, 74, 12, 140, 140, 255},    {695, 45, 28, 11, 140, 140, 255}};
constexpr int FullGlow = 125;

// The selection marks, all at weight 100: the current page's button (pages 1..10), the interview and help
// buttons, the current tune's tab and the mute tab while the sound is off.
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
// in pink and the highest in cream; a bar's peak is held a while by its segment alone.
constexpr int MeterX = 24;
constexpr int MeterY = 16;
constexpr int MeterWidth = 294;
constexpr int MeterHeight = 16;
constexpr int MeterBarLeft = MeterX + 2;
constexpr int MeterBarPitch = 4;
constexpr int MeterBarWidth = 3;
constexpr int MeterBarCount = 73;
static_assert(MeterBarLeft + (MeterBarCount - 1) * MeterBarPitch + MeterBarWidth < MeterX + MeterWidth,
              "the last bar stands inside the strip");
constexpr int MeterSegmentCount = 5;
constexpr int MeterSegmentPitch = 3;
constexpr int MeterSegmentHeight = 2;
// The foot of the lowest segment.
constexpr int MeterFootY = MeterY + MeterHeight - 1;
constexpr unsigned MeterSegmentRgbTable[MeterSegmentCount] = {0xFF40A8, 0xFF6262, 0xFF963E, 0xFFD050, 0xFFF4BE};
constexpr unsigned MeterUnlitRgb = 0x160E36;

// The speaker on the mute tab: its body is painted; the program draws its waves while the sound is on and a
// cross where they were while it is off, in a 16 x 9 grid whose left columns are the body's.
constexpr int SpeakerX = 733;
constexpr int SpeakerY = 64;
constexpr int SpeakerWidth = 16;
constexpr int SpeakerHeight = 9;
constexpr int SpeakerBodyWidth = 6;
