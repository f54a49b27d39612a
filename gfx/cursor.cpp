/*
 * Turns character grids into ready-made pixel words once, so that drawing a pointer is a plain
 * copy that skips zeros. InitCursorSprites fills CursorSprites, which the draw calls read through
 * DrawSpriteWords. Until it has run, or after ResetCursorState, the words are all zero and drawing
 * leaves the screen unchanged. Pixels go straight into FrameBuffer, so whatever is drawn later
 * covers the sprite.
 */
#include "gfx/cursor.h"

#include <algorithm>

#include "gfx/screen.h"

namespace {

// One string a row, "." transparent, 1 outline, 2 body, 3 highlight edge.
const char* const CursorGridTable[CursorSpriteCount][16] = {
    {"11111111111.....", "1333333331......", "122222221.......", "12222221........", "122222231.......",
     "1222222231......", "12222222231.....", "122122222231....", "121.122222231...", "11...122222231..",
     "1.....122222231.", ".......122222231", "........1222221.", ".........12221..", "..........121...",
     "...........1...."},
    {"1111111111111...", "133333333331....", "12222222221.....", "1222222221......", "12222222231.....",
     "122222222231....", "1222222222231...", "12222222222231..", "122222222222231.", "1221222222222231",
     "121.12222222221.", "11...122222221..", "1.....1222221...", ".......12221....", "........121.....",
     ".........1......"},
    {"......1..1......", ".....11..11.....", "....121..121....", "...1221..1221...", "..12221..12221..",
     ".122221..122221.", "1111111..1111111", "................", "................", "1111111..1111111",
     ".122221..122221.", "..12221..12221..", "...1221..1221...", "....121..121....", ".....11..11.....",
     "......1..1......"},
    {"................", "................", "......1..1......", ".....11..11.....", "....121..121....",
     "...1221..1221...", "..11111..11111..", "................", "................", "..11111..11111..",
     "...1221..1221...", "....121..121....", ".....11..11.....", "......1..1......", "................",
     "................"},
    {"................", "................", "................", ".......11.......", "......1221......",
     ".....122221.....", "....11111111....", "................", "................", "....11111111....",
     ".....122221.....", "......1221......", ".......11.......", "................", "................",
     "................"},
};

// Words for the values 0..3: the arrow's own colours, then those of the other four sprites.
constexpr std::uint32_t ArrowColourTable[4] = {0, 0x111122, 0x5555BB, 0x9999CC};
constexpr std::uint32_t SpriteColourTable[4] = {0, 0x111144, 0x8888EE, 0xEEEEFF};

void DrawSpriteWords(const std::uint32_t* sprite, int x, int y) {
    for (int r = 0; r < 16; ++r) {
        const int sy = y + r;
        // Clipping is per pixel, so a sprite may hang over an edge: at x = 795 columns 0..4 show,
        // at x = -3 the first column shown is 4, landing on screen column 1.
        if (sy <= 0 || sy >= ScreenHeight) continue;
        for (int c = 0; c < 16; ++c) {
            const int sx = x + c;
            if (sx <= 0 || sx >= ScreenWidth) continue;
            const std::uint32_t word = sprite[c + r * 16];
            // Zero marks transparency, so a colour table entry of 0 for digits 1..3 would leave
            // holes instead of black.
            if (word != 0) FrameBuffer[sx + sy * ScreenWidth] = word;
        }
    }
}

}  // namespace

std::uint32_t CursorSprites[CursorSpriteCount][256];

void InitCursorSprites() {
    for (int sprite = 0; sprite < CursorSpriteCount; ++sprite) {
        const std::uint32_t* colours = sprite == ArrowSprite ? ArrowColourTable : SpriteColourTable;
        for (int i = 0; i < 256; ++i) {
            // Cell i is row i / 16, column i % 16: for the arrow, i = 37 is row 2, column 5, a
            // '2', which becomes 0x5555BB. A digit above 3 would read past the colour table.
            const char cell = CursorGridTable[sprite][i / 16][i % 16];
            CursorSprites[sprite][i] = colours[cell == '.' ? 0 : cell - '0'];
        }
    }
}

void DrawSprite(CursorSprite sprite, int x, int y) { DrawSpriteWords(CursorSprites[sprite], x, y); }

void DrawScrollPointer(int x, int y) { DrawSprite(ScrollPointerSprite, x, y); }

// The sprites lie end to end in memory, so one fill over the flat range clears them all.
void ResetCursorState() { std::fill(&CursorSprites[0][0], &CursorSprites[0][0] + CursorSpriteCount * 256, 0u); }
