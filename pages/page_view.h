// Draws the visible lines of the loaded page into the text box: text in its colours, and rules.
#pragma once

#include <cstdint>
#include <iterator>

#include "gfx/layout.h"
#include "pages/markup.h"

// Rules span the box but for its first and last column.
constexpr int RuleLeft = TextBoxX + 1;
constexpr int RuleWidth = TextBoxWidth - 1;

// How a kind of rule is drawn: one row in a colour, one row ramping up from and back down to black in it,
// one row of the moving rainbow, or a bar of seven rows brightest in the middle. Ramps and bars scale the
// colour, the pixel of level 1, by their level.
enum class RuleDrawing { Solid, Ramp, Rainbow, Bar };
struct RuleKind {
    RuleDrawing drawing;
    std::uint32_t colour;
};
// Rules 1..RuleKindCount at 0..RuleKindCount - 1, as RuleTagTable names them.
inline constexpr RuleKind RuleKindTable[] = {
    {RuleDrawing::Solid, 0xFFFFFF}, {RuleDrawing::Ramp, 0x010101}, {RuleDrawing::Ramp, 0x010000},
    {RuleDrawing::Ramp, 0x000100},  {RuleDrawing::Ramp, 0x000001}, {RuleDrawing::Rainbow, 0},
    {RuleDrawing::Bar, 0x010000},   {RuleDrawing::Bar, 0x000100},  {RuleDrawing::Bar, 0x000001},
    {RuleDrawing::Bar, 0x010100},   {RuleDrawing::Bar, 0x010001},  {RuleDrawing::Bar, 0x000101},
    {RuleDrawing::Bar, 0x010101}};
static_assert(std::size(RuleKindTable) == RuleKindCount, "a drawing for every rule tag");
// A seven-pixel bar, as against a one-pixel rule.
constexpr bool RuleIsBar(int rule) { return RuleKindTable[rule - 1].drawing == RuleDrawing::Bar; }

// Grows by 14 every main-loop frame and wraps; moves the rainbow rule 14 pixels left a frame.
extern std::int32_t RainbowPhase;

// Visits lines from firstLine, the first 12 pixels above the box moved by SubLineOffset, while they are
// above row 567 and before PageLineCount. Lines of RuleTagTable are rules, the rest text.
void DrawPageView(int firstLine);
void ResetPageViewState();
