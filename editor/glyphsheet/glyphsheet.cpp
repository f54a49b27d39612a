// glyphsheet OUT.png [ZOOM]: every glyph of the built-in font in the ten colour variants, with sample text, box
// frames and a block logo, drawn by the program's own text code; each pixel ZOOM x ZOOM (1 to 8, 1 when not
// given), to look at the pixels up close.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "common/file_message.h"
#include "common/png_file.h"
#include "gfx/font.h"
#include "gfx/screen.h"

namespace {

// At 8 the picture is 6400 x 4800 pixels.
constexpr int MaxZoom = 8;

// Sets the glyphs in rows of 16 in code order: cell 17 lands in column 1 of row 1, one GlyphWidth
// right of left and one GlyphHeight below top.
void DrawAllGlyphs(int left, int top, int variant) {
    for (int cell = 0; cell < GlyphCount; ++cell)
        DrawGlyph(left + cell % 16 * GlyphWidth, top + cell / 16 * GlyphHeight, GlyphColumn(FirstGlyphCode + cell), 0,
                  799, 0, 599, variant);
}

void DrawSamples(int left, int top) {
    // Bytes of code page 437. A literal ends after an escape when the next character is a hex
    // digit, since "\x81be" would be read as one longer escape.
    const char* text[] = {
        " The Monthly Chart: 1. Nebulon Crew ........ 412 pts  UP 3",
        " Caf\x82 na\x8Bve \x81"
        "ber Stra\xE1"
        "e \xA5o\xA4o \x8Fsa \x9C"
        "42 \x9D"
        "9 \xAB \xAC \xAEquoted\xAF 0O 1lI |! {braces} [x] <y> 50%",
    };
    // Four frames side by side, each with a cross in the middle: double, single, double across
    // with single down, and single across with double down. The four strings are top, sides,
    // middle and bottom, so they must stay in this order and keep their columns aligned.
    const char* boxes[] = {
        " \xC9\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xBB  \xDA\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xBF  "
        "\xD5\xCD\xCD\xCD\xCD\xD1\xCD\xCD\xCD\xCD\xB8  \xD6\xC4\xC4\xC4\xC4\xD2\xC4\xC4\xC4\xC4\xB7",
        " \xBA    \xBA    \xBA  \xB3    \xB3    \xB3  \xB3    \xB3    \xB3  \xBA    \xBA    \xBA",
        " \xCC\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xB9  \xC3\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xB4  "
        "\xC6\xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD\xB5  \xC7\xC4\xC4\xC4\xC4\xD7\xC4\xC4\xC4\xC4\xB6",
        " \xC8\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xBC  \xC0\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xD9  "
        "\xD4\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xBE  \xD3\xC4\xC4\xC4\xC4\xD0\xC4\xC4\xC4\xC4\xBD",
    };
    const char* logo[] = {
        " \xDB   \xDB \xDB\xDF\xDF\xDB \xDB\xDF\xDF\xDC \xDB\xDC  \xDB  "
        "\xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0",
        " \xDF\xDC \xDC\xDF \xDB  \xDB \xDB\xDC\xDC\xDF \xDB \xDF\xDC\xDB  \xDE\xDB\xDB\xDD \xDF\xDF\xDF \xDC\xDC\xDC "
        "\xFE \xF9 \xFA \xF8",
        "   \xDF   \xDF\xDF\xDF\xDF \xDF  \xDF \xDF   \xDF  \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0",
    };
    // y runs down through 8 text rows, a gap, 4 box rows, a gap and 3 logo rows, 17 in all. From a
    // top of 376, rows of up to 13 pixels end at 596, inside the clip limit of 599.
    int y = top;
    // The two texts alternate, so the first appears in variants 1, 3, 5 and 7 and the second in 2,
    // 4, 6 and 8.
    for (int i = 0; i < 8; ++i) {
        DrawText(left, y, text[i % 2], 0, 799, 0, 599, i + 1);
        y += GlyphHeight;
    }
    y += GlyphHeight;
    for (const char* line : boxes) {
        DrawText(left, y, line, 0, 799, 0, 599, 1);
        y += GlyphHeight;
    }
    y += GlyphHeight;
    for (const char* line : logo) {
        DrawText(left, y, line, 0, 799, 0, 599, 6);
        y += GlyphHeight;
    }
}

// The frame buffer with each pixel a zoom x zoom block.
std::vector<std::uint32_t> Zoomed(int zoom) {
    // The size is widened before the multiplication; zoom 8 needs 64 words for each screen pixel.
    std::vector<std::uint32_t> zoomed(static_cast<std::size_t>(ScreenPixels) * static_cast<std::size_t>(zoom * zoom));
    // Integer division repeats each source pixel without blending: at zoom 3, columns 0 to 2 read
    // source column 0 and columns 3 to 5 read column 1.
    for (int y = 0; y < ScreenHeight * zoom; ++y)
        for (int x = 0; x < ScreenWidth * zoom; ++x)
            zoomed[static_cast<std::size_t>(x + y * ScreenWidth * zoom)] =
                FrameBuffer[x / zoom + ScreenWidth * (y / zoom)];
    return zoomed;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for a word that does not start with a number, which the range test below then
    // turns into the usage text.
    const int zoom = argc == 3 ? std::atoi(argv[2]) : 1;
    if (argc < 2 || argc > 3 || zoom < 1 || zoom > MaxZoom) {
        std::fprintf(stderr, "usage: glyphsheet OUT.png [ZOOM]\n");
        return 2;
    }
    InitFontTables();
    // The whole buffer is copied into the picture, so places nothing draws on must be cleared to
    // black.
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
    // Two rows of five blocks: variant 7 has slot 6, so column 1 and row 1, at x = 168 and y =
    // 188.
    for (int variant = 1; variant <= 10; ++variant) {
        const int slot = variant - 1;
        DrawAllGlyphs(8 + slot % 5 * 160, 8 + slot / 5 * 180, variant);
    }
    DrawSamples(8, 376);
    std::string problem;
    // The temporary vector from Zoomed lives until this whole condition has been evaluated, so its
    // data stays valid throughout WritePng.
    if (!WritePng(argv[1], Zoomed(zoom).data(), ScreenWidth * zoom, ScreenHeight * zoom, problem)) {
        PrintFileError(argv[1], 0, problem);
        return 1;
    }
    return 0;
}
