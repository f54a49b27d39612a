// Where everything lies on the 800 x 600 interface: the program draws and hit-tests here, and the
// background is painted to match. A rectangle covers columns x..x + width and rows y..y + height.
#pragma once

// The page view; text is clipped to columns 24..752 and rows 169..555, inclusive.
constexpr int TextBoxX = 24;
constexpr int TextBoxY = 169;
constexpr int TextBoxWidth = 728;
constexpr int TextBoxHeight = 386;

// The status window's text, clipped to columns 266..511 and rows 61..150.
constexpr int StatusLeft = 266;
constexpr int StatusRight = 511;
constexpr int StatusTop = 61;
constexpr int StatusBottom = 150;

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
// The slider zone, bounds exclusive: columns 766..777, rows 127..541.
constexpr int SliderLeft = 765;
constexpr int SliderRight = 778;
constexpr int SliderTop = 126;
constexpr int SliderBottom = TextBoxHeight + 156;

constexpr int HotspotCount = 20;
// Hotspot ids 1..10 are the page buttons of pages 1..10.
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
