/*
 * Compiles the text lines of a font into one strip of palette indices with the glyphs side by
 * side. Compile walks the lines once, insisting on consecutive codes and full cells, and throws a
 * FontSourceError at the first fault. CompileFont turns that exception into a false result, so it
 * does not reach the caller.
 */
#include "font_source.h"

#include <algorithm>

namespace {

constexpr int LastCode = FirstGlyphCode + GlyphCount - 1;
// Level characters from dark to bright, and the palette index each stands for.
constexpr char LevelChars[] = ".,:;+*%#";
constexpr unsigned char LevelIndex[] = {0, 4, 2, 6, 1, 5, 3, 7};

// The loop covers the eight level characters and not the string's terminator, so a zero character
// gives -1 too.
int LevelOf(char c) {
    for (int i = 0; i < 8; ++i)
        if (LevelChars[i] == c) return LevelIndex[i];
    return -1;
}

std::string RowCount(int rows) { return std::to_string(rows) + (rows == 1 ? " row" : " rows"); }

// A prefix test: "codeX" also counts as a code line, and ParseCode then rejects it.
bool IsCodeLine(const std::string& text) { return text.rfind("code", 0) == 0; }

// Reads "code N" with an optional comment after one space; -1 when N is not a number.
int ParseCode(const std::string& text) {
    std::size_t at = 4;
    if (at >= text.size() || text[at] != ' ') return -1;
    ++at;
    const std::size_t digits = at;
    int code = 0;
    // Four digits at most keep the number within int; a fifth is then found where a space belongs
    // and gives -1. "code 65 A" gives 65.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits < 4)
        code = code * 10 + (text[at++] - '0');
    if (at == digits || (at < text.size() && text[at] != ' ')) return -1;
    return code;
}

std::vector<unsigned char> Compile(const std::vector<std::string>& lines) {
    std::vector<unsigned char> strip(FontStripBytes, 0);
    int expected = FirstGlyphCode;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& text = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;
        // Between glyphs a leading '#' marks a comment; inside a glyph the row loop reads the
        // lines itself, and there '#' is the brightest level.
        if (text.empty() || text[0] == '#') {
            ++i;
            continue;
        }
        if (!IsCodeLine(text)) {
            // A line that starts like a pixel row after a finished glyph is taken as its
            // thirteenth row.
            if (LevelOf(text[0]) >= 0 && expected > FirstGlyphCode)
                throw FontSourceError{lineNumber, "glyph " + std::to_string(expected - 1) + " has more than 12 rows"};
            throw FontSourceError{lineNumber, "expected 'code N' to start a glyph"};
        }
        const int code = ParseCode(text);
        if (code < FirstGlyphCode || code > LastCode)
            throw FontSourceError{lineNumber, "'" + text + "': a glyph's code is a number from 32 to 255"};
        // With 33 expected, 32 is a repeat, while 34 means that 33 is missing.
        if (code != expected)
            throw FontSourceError{lineNumber, code < expected
                                                  ? "glyph " + std::to_string(code) + " is given twice or out of order"
                                                  : "glyph " + std::to_string(expected) + " is missing"};
        const int left = GlyphColumn(code);
        for (int row = 0; row < GlyphHeight; ++row) {
            ++i;
            const int rowLine = static_cast<int>(i) + 1;
            // A source that ends inside a glyph is reported at its last line.
            if (i >= lines.size())
                throw FontSourceError{static_cast<int>(lines.size()), "glyph " + std::to_string(code) + " has " +
                                                                          RowCount(row) + "; a cell is 12 high"};
            if (lines[i].empty() || IsCodeLine(lines[i]))
                throw FontSourceError{
                    rowLine, "glyph " + std::to_string(code) + " has " + RowCount(row) + "; a cell is 12 high"};
            const std::string& pixels = lines[i];
            if (pixels.size() != GlyphWidth)
                throw FontSourceError{rowLine, "row of " + std::to_string(pixels.size()) + " pixels; a cell is 9 wide"};
            for (int column = 0; column < GlyphWidth; ++column) {
                const int level = LevelOf(pixels[static_cast<std::size_t>(column)]);
                if (level < 0)
                    throw FontSourceError{rowLine, std::string("'") + pixels[static_cast<std::size_t>(column)] +
                                                       "' is not a level; levels are . , : ; + * % # (dark to bright)"};
                // The strip is stored row by row across its whole width, so the rows of one glyph
                // lie FontStripWidth bytes apart.
                strip[static_cast<std::size_t>(row * FontStripWidth + left + column)] =
                    static_cast<unsigned char>(level);
            }
        }
        // Here i is still on the glyph's last row.
        ++i;
        ++expected;
    }
    if (expected <= LastCode)
        throw FontSourceError{std::max(1, static_cast<int>(lines.size())),
                              "glyphs " + std::to_string(expected) + " to 255 are missing"};
    return strip;
}

}  // namespace

bool CompileFont(const std::vector<std::string>& lines, std::vector<unsigned char>& strip, FontSourceError& error) {
    try {
        // The assignment happens after Compile has returned, so a failure leaves the caller's
        // strip as it was.
        strip = Compile(lines);
        return true;
    } catch (const FontSourceError& failure) {
        error = failure;
        return false;
    }
}
