// Compiles the font's text source into the 12 x 2048 strip of palette indices the program builds in.
// Errors name file:line and stop the build; nothing half-made is written.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FirstCode = 32;
constexpr int LastCode = 255;
constexpr int CellWidth = 9;
constexpr int CellHeight = 12;
// The 224 glyphs take 224 * 9 = 2016 columns after one unused column at the left, which leaves
// columns 2017 to 2047 at 0.
constexpr int StripWidth = 2048;
constexpr int StripBytes = StripWidth * CellHeight;
// Level characters from dark to bright, and the palette index each stands for.
constexpr char LevelChars[] = ".,:;+*%#";
constexpr unsigned char LevelIndex[] = {0, 4, 2, 6, 1, 5, 3, 7};

// Thrown by Compile and caught in main, which puts the source's path before the line number.
struct Failure {
    int line;
    std::string message;
};

int LevelOf(char c) {
    for (int i = 0; i < 8; ++i)
        if (LevelChars[i] == c) return LevelIndex[i];
    return -1;
}

bool IsCodeLine(const std::string& text) { return text.rfind("code", 0) == 0; }

// Reads "code N" with an optional comment after one space; -1 when N is not a number.
int ParseCode(const std::string& text) {
    // Starts just past "code", so the caller must have checked the line with IsCodeLine.
    std::size_t at = 4;
    if (at >= text.size() || text[at] != ' ') return -1;
    ++at;
    const std::size_t digits = at;
    int code = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits < 4)
        code = code * 10 + (text[at++] - '0');
    if (at == digits || (at < text.size() && text[at] != ' ')) return -1;
    return code;
}

// Makes one pass over the lines: each turn of the outer loop skips a blank or comment line, or
// consumes a code line and its 12 rows. The first fault ends the pass by throwing, so a returned
// strip holds all 224 glyphs.
std::vector<unsigned char> Compile(const std::vector<std::string>& lines) {
    std::vector<unsigned char> strip(StripBytes, 0);
    int expected = FirstCode;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& text = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;
        if (text.empty() || text[0] == '#') {
            ++i;
            continue;
        }
        if (!IsCodeLine(text)) {
            if (LevelOf(text[0]) >= 0 && expected > FirstCode)
                throw Failure{lineNumber, "glyph " + std::to_string(expected - 1) + " has more than 12 rows"};
            throw Failure{lineNumber, "expected 'code N' to start a glyph"};
        }
        const int code = ParseCode(text);
        // The -1 that ParseCode gives for a malformed number fails this range test too, so both
        // cases share one message.
        if (code < FirstCode || code > LastCode)
            throw Failure{lineNumber, "'" + text + "': a glyph's code is a number from 32 to 255"};
        // With 35 expected, code 34 is reported as repeated or out of order, while code 40 is
        // reported as glyph 35 missing.
        if (code != expected)
            throw Failure{lineNumber, code < expected
                                          ? "glyph " + std::to_string(code) + " is given twice or out of order"
                                          : "glyph " + std::to_string(expected) + " is missing"};
        // Code 32 starts at column 1 and code 33 at column 10; the last, 255, covers columns 2008
        // to 2016.
        const int left = (code - FirstCode) * CellWidth + 1;
        for (int row = 0; row < CellHeight; ++row) {
            ++i;
            const int rowLine = static_cast<int>(i) + 1;
            // The size test must come first, because the other two read lines[i].
            if (i >= lines.size() || lines[i].empty() || IsCodeLine(lines[i]))
                throw Failure{rowLine, "glyph " + std::to_string(code) + " has " + std::to_string(row) +
                                           " rows; a cell is 12 high"};
            const std::string& pixels = lines[i];
            if (pixels.size() != CellWidth)
                throw Failure{rowLine, "row of " + std::to_string(pixels.size()) + " pixels; a cell is 9 wide"};
            for (int column = 0; column < CellWidth; ++column) {
                const int level = LevelOf(pixels[static_cast<std::size_t>(column)]);
                // Level 0 is a valid dark pixel, so only negative values are refused.
                if (level < 0)
                    throw Failure{rowLine, std::string("'") + pixels[static_cast<std::size_t>(column)] +
                                               "' is not a level; levels are . , : ; + * % # (dark to bright)"};
                strip[static_cast<std::size_t>(row * StripWidth + left + column)] = static_cast<unsigned char>(level);
            }
        }
        // Moves past the twelfth row, to where the next code line, comment or blank line may
        // stand.
        ++i;
        ++expected;
    }
    // If the source stops after glyph 100, expected is 101 and the message names glyphs 101 to
    // 255.
    if (expected <= LastCode)
        throw Failure{static_cast<int>(lines.size()), "glyphs " + std::to_string(expected) + " to 255 are missing"};
    return strip;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name and two paths make three. Wrong usage exits with 2, a failed read, compile
    // or write with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontc FONT.txt STRIP.bin\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "fontc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Drops the '\r' that a CRLF source can leave, which would otherwise count as a tenth
        // pixel.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    try {
        // Compiling comes before the output is opened, since opening truncates it; a source error
        // thus leaves an existing strip file untouched.
        const std::vector<unsigned char> strip = Compile(lines);
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(strip.data()), static_cast<std::streamsize>(strip.size()));
        // Flushing here brings out errors in buffered data; the stream's destructor would give no
        // sign of them and the build would go on.
        if (!out.flush()) {
            std::fprintf(stderr, "fontc: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], failure.line, failure.message.c_str());
        return 1;
    }
    return 0;
}
