// Writes the text source of the 9x12 magazine font (assets/font/font.txt) from a TrueType font,
// code page 437 order. Box drawing, blocks and shades are drawn from tables instead, so that
// they join exactly across cells.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/cp437.h"

namespace {

constexpr int kWidth = 9;
constexpr int kHeight = 12;
constexpr int kOriginX = 1;
constexpr int kBaselineY = 9;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;

using Cell = std::array<std::array<int, kWidth>, kHeight>;

// Grey brightness of each palette index, and its rank among them, which picks its level character.
constexpr std::array<int, 8> kLevelGrey = {0x00, 0x84, 0x54, 0xC4, 0x1C, 0xBC, 0x60, 0xFC};
constexpr std::array<int, 8> kLevelRank = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr char kLevelChars[] = ".,:;+*%#";

// The character of each code, as the font draws it.
char32_t CodePoint(int code) { return FromCp437(static_cast<unsigned char>(code)); }

int NearestLevel(int coverage) {
    int best = 0;
    for (int i = 1; i < 8; ++i) {
        if (std::abs(kLevelGrey[static_cast<std::size_t>(i)] - coverage) <
            std::abs(kLevelGrey[static_cast<std::size_t>(best)] - coverage)) {
            best = i;
        }
    }
    return best;
}

enum Arm { kNone = 0, kSingle = 1, kDouble = 2 };

struct BoxArms {
    Arm up, down, left, right;
};

// Code page 437 box drawing, codes 179..218.
constexpr std::array<BoxArms, 40> kBoxArms = {{
    {kSingle, kSingle, kNone, kNone},      // 179 │
    {kSingle, kSingle, kSingle, kNone},    // 180 ┤
    {kSingle, kSingle, kDouble, kNone},    // 181 ╡
    {kDouble, kDouble, kSingle, kNone},    // 182 ╢
    {kNone, kDouble, kSingle, kNone},      // 183 ╖
    {kNone, kSingle, kDouble, kNone},      // 184 ╕
    {kDouble, kDouble, kDouble, kNone},    // 185 ╣
    {kDouble, kDouble, kNone, kNone},      // 186 ║
    {kNone, kDouble, kDouble, kNone},      // 187 ╗
    {kDouble, kNone, kDouble, kNone},      // 188 ╝
    {kDouble, kNone, kSingle, kNone},      // 189 ╜
    {kSingle, kNone, kDouble, kNone},      // 190 ╛
    {kNone, kSingle, kSingle, kNone},      // 191 ┐
    {kSingle, kNone, kNone, kSingle},      // 192 └
    {kSingle, kNone, kSingle, kSingle},    // 193 ┴
    {kNone, kSingle, kSingle, kSingle},    // 194 ┬
    {kSingle, kSingle, kNone, kSingle},    // 195 ├
    {kNone, kNone, kSingle, kSingle},      // 196 ─
    {kSingle, kSingle, kSingle, kSingle},  // 197 ┼
    {kSingle, kSingle, kNone, kDouble},    // 198 ╞
    {kDouble, kDouble, kNone, kSingle},    // 199 ╟
    {kDouble, kNone, kNone, kDouble},      // 200 ╚
    {kNone, kDouble, kNone, kDouble},      // 201 ╔
    {kDouble, kNone, kDouble, kDouble},    // 202 ╩
    {kNone, kDouble, kDouble, kDouble},    // 203 ╦
    {kDouble, kDouble, kNone, kDouble},    // 204 ╠
    {kNone, kNone, kDouble, kDouble},      // 205 ═
    {kDouble, kDouble, kDouble, kDouble},  // 206 ╬
    {kSingle, kNone, kDouble, kDouble},    // 207 ╧
    {kDouble, kNone, kSingle, kSingle},    // 208 ╨
    {kNone, kSingle, kDouble, kDouble},    // 209 ╤
    {kNone, kDouble, kSingle, kSingle},    // 210 ╥
    {kDouble, kNone, kNone, kSingle},      // 211 ╙
    {kSingle, kNone, kNone, kDouble},      // 212 ╘
    {kNone, kSingle, kNone, kDouble},      // 213 ╒
    {kNone, kDouble, kNone, kSingle},      // 214 ╓
    {kDouble, kDouble, kSingle, kSingle},  // 215 ╫
    {kSingle, kSingle, kDouble, kDouble},  // 216 ╪
    {kSingle, kNone, kSingle, kNone},      // 217 ┘
    {kNone, kSingle, kNone, kSingle},      // 218 ┌
}};

// Single lines run on column 4 and row 5, double ones one pixel either side, so that the
// 9-pixel advance and 12-pixel pitch join them edge to edge.
constexpr int kCentreX = 4;
constexpr int kCentreY = 5;

// The rails of a crossing line nearest to and farthest from the edge an arm comes from
// (edgeSign -1 for the top or left edge); with no crossing line both are the centre.
int NearRail(Arm crossing, int centre, int edgeSign) { return crossing == kDouble ? centre + edgeSign : centre; }
int FarRail(Arm crossing, int centre, int edgeSign) { return crossing == kDouble ? centre - edgeSign : centre; }

// Draws one arm from the cell edge inward. `opposite` is the arm continuing it on the far side;
// `sideLow` and `sideHigh` are the crossing arms on the side of its low and high rail. A double
// rail facing a double arm stops at that arm's near rail, which leaves the gaps of a joint; a
// rail that goes straight on meets its opposite at the centre; otherwise it closes the corner at
// the far rail, except that a single line stops at the near rail of a double line it does not cross.
void DrawArm(Cell& cell, bool vertical, int edgeSign, Arm along, Arm opposite, Arm sideLow, Arm sideHigh) {
    if (along == kNone) return;
    const int centre = vertical ? kCentreX : kCentreY;
    const int crossCentre = vertical ? kCentreY : kCentreX;
    const int length = vertical ? kHeight : kWidth;
    const Arm crossing = std::max(sideLow, sideHigh);
    const int nearCross = NearRail(crossing, crossCentre, edgeSign);
    const int farCross = FarRail(crossing, crossCentre, edgeSign);
    const int edge = edgeSign < 0 ? 0 : length - 1;

    for (int k = 0; k < (along == kDouble ? 2 : 1); ++k) {
        const int rail = along == kDouble ? centre - 1 + 2 * k : centre;
        int stop = farCross;
        if (along == kDouble && (k == 0 ? sideLow : sideHigh) == kDouble) {
            stop = nearCross;
        } else if (opposite != kNone) {
            stop = crossCentre;
        } else if (along == kSingle && sideLow == kDouble && sideHigh == kDouble) {
            stop = nearCross;
        }
        for (int t = std::min(edge, stop); t <= std::max(edge, stop); ++t) {
            const int row = vertical ? t : rail;
            const int column = vertical ? rail : t;
            cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 7;
        }
    }
}

Cell BoxCell(const BoxArms& a) {
    Cell cell{};
    DrawArm(cell, true, -1, a.up, a.down, a.left, a.right);
    DrawArm(cell, true, 1, a.down, a.up, a.left, a.right);
    DrawArm(cell, false, -1, a.left, a.right, a.up, a.down);
    DrawArm(cell, false, 1, a.right, a.left, a.up, a.down);
    return cell;
}

Cell FilledCell(int level, int rowFrom, int rowTo, int columnFrom, int columnTo) {
    Cell cell{};
    for (int y = rowFrom; y <= rowTo; ++y) {
        for (int x = columnFrom; x <= columnTo; ++x) {
            cell[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = level;
        }
    }
    return cell;
}

// Cells that must tile seamlessly, so they are drawn rather than rendered.
bool DrawnCell(int code, Cell& cell) {
    if (code == 32 || code == 255) {
        cell = Cell{};
    } else if (code >= 176 && code <= 178) {
        constexpr int kShade[] = {2, 1, 5};
        cell = FilledCell(kShade[code - 176], 0, kHeight - 1, 0, kWidth - 1);
    } else if (code >= 179 && code <= 218) {
        cell = BoxCell(kBoxArms[static_cast<std::size_t>(code - 179)]);
    } else if (code == 219) {
        cell = FilledCell(7, 0, kHeight - 1, 0, kWidth - 1);
    } else if (code == 220) {
        cell = FilledCell(7, kHeight / 2, kHeight - 1, 0, kWidth - 1);
    } else if (code == 221) {
        cell = FilledCell(7, 0, kHeight - 1, 0, 3);
    } else if (code == 222) {
        cell = FilledCell(7, 0, kHeight - 1, kWidth - 4, kWidth - 1);
    } else if (code == 223) {
        cell = FilledCell(7, 0, kHeight / 2 - 1, 0, kWidth - 1);
    } else {
        return false;
    }
    return true;
}

struct Hinting {
    const char* name;
    FT_Int32 loadFlags;
};

constexpr std::array<Hinting, 3> kHintings = {{
    {"light", FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT},
    {"none", FT_LOAD_NO_HINTING},
    {"native", FT_LOAD_NO_AUTOHINT | FT_LOAD_TARGET_NORMAL},
}};

bool RenderCell(FT_Face face, char32_t codePoint, FT_Int32 loadFlags, Cell& cell) {
    cell = Cell{};
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, loadFlags) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned int r = 0; r < bitmap.rows; ++r) {
        const int y = kBaselineY - face->glyph->bitmap_top + static_cast<int>(r);
        for (unsigned int c = 0; c < bitmap.width; ++c) {
            const int x = kOriginX + face->glyph->bitmap_left + static_cast<int>(c);
            if (y < 0 || y >= kHeight || x < 0 || x >= kWidth) continue;
            const int coverage = bitmap.buffer[static_cast<long>(r) * bitmap.pitch + static_cast<long>(c)];
            cell[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = NearestLevel(coverage);
        }
    }
    return true;
}

std::string GlyphName(int code) {
    if (code == 32) return "space";
    if (code == 255) return "no-break space";
    return Cp437ToUtf8(std::string(1, static_cast<char>(code)));
}

void WriteCell(const Cell& cell) {
    for (const auto& row : cell) {
        char line[kWidth + 2];
        for (int x = 0; x < kWidth; ++x) {
            line[x] = kLevelChars[kLevelRank[static_cast<std::size_t>(row[static_cast<std::size_t>(x)])]];
        }
        line[kWidth] = '\n';
        line[kWidth + 1] = '\0';
        std::fputs(line, stdout);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: fontimport [--hinting=light|none|native] [--size=WxH] FONT.ttf > font.txt\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Light autohinting snaps cap and x heights to whole rows, which keeps row 0 clear for the
    // line above and gives crisper horizontals than no hinting; the font's own hints raise ascenders.
    const Hinting* hinting = &kHintings[0];
    // About 7.8 pixels of advance and 8 rows of capitals in the 9 x 12 cell.
    unsigned int pixelsX = 13;
    unsigned int pixelsY = 11;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--hinting=", 0) == 0) {
            hinting = nullptr;
            for (const Hinting& h : kHintings) {
                if (arg.substr(10) == h.name) hinting = &h;
            }
            if (hinting == nullptr) return Usage();
        } else if (arg.rfind("--size=", 0) == 0) {
            if (std::sscanf(arg.c_str() + 7, "%ux%u", &pixelsX, &pixelsY) != 2) return Usage();
        } else if (path == nullptr && arg.rfind("--", 0) != 0) {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (path == nullptr) return Usage();

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path, 0, &face) != 0) {
        std::fprintf(stderr, "fontimport: cannot open %s\n", path);
        return 1;
    }
    if (FT_Set_Pixel_Sizes(face, pixelsX, pixelsY) != 0) {
        std::fprintf(stderr, "fontimport: cannot set size %ux%u\n", pixelsX, pixelsY);
        return 1;
    }

    std::printf("# VORNALIS text font: 224 glyphs of 9 x 12 pixels, codes 32..255 at their code page 437 places.\n");
    std::printf("# Derived from %s %s (licence: LICENSE-DejaVu.txt), written by tools/fontimport at\n",
                face->family_name, face->style_name);
    std::printf("# %u x %u pixels per em, %s hinting; box drawing, blocks and shades are drawn, not rendered.\n",
                pixelsX, pixelsY, hinting->name);
    std::printf("# levels, dark to bright: . , : ; + * %% #  =  palette index 0 4 2 6 1 5 3 7\n");
    int status = 0;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        Cell cell{};
        if (!DrawnCell(code, cell) && !RenderCell(face, CodePoint(code), hinting->loadFlags, cell)) {
            std::fprintf(stderr, "fontimport: no glyph for U+%04X (code %d)\n", static_cast<unsigned>(CodePoint(code)),
                         code);
            status = 1;
        }
        std::printf("\ncode %d %s\n", code, GlyphName(code).c_str());
        WriteCell(cell);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return status;
}
