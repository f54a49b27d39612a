// The five mouse pointer sprites, built at start-up from value grids, and their drawing.
#pragma once

#include <cstdint>

enum CursorSprite {
    ArrowSprite,
    ActiveArrowSprite,
    TextScrollSprite,
    ScrollAnchorSprite,
    ScrollPointerSprite,
    CursorSpriteCount
};

// 16 x 16 words each, element column + row * 16; 0 is transparent, any other word is drawn as it is.
extern std::uint32_t CursorSprites[CursorSpriteCount][256];

void InitCursorSprites();
// The sprite with its top left at (x, y). Row 0 and column 0 of the screen are never written.
void DrawSprite(CursorSprite sprite, int x, int y);
// The push-scrolling marker at the live pointer position.
void DrawScrollPointer(int x, int y);
void ResetCursorState();
