/*
 * Splits and parses the song source's text: lines, words, numbers, notes, effects and chords. The
 * Parse functions check syntax and range and report through Fail, which throws with the line
 * number, so their callers get only valid values. The TryParse functions return false instead, so
 * a caller can try another reading of the same text. Notes are counted in semitones from C-0, 12
 * to an octave.
 */
#include "text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "song.h"

// Never returns, so code after a failed check may rely on the check having passed.
void Fail(int line, const std::string& message) { throw SongError{line, message}; }

// Accepts both line endings and keeps empty lines, so an index still matches the source's line
// number. A final newline adds no extra line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Unlike SplitWords it keeps empty parts: "a,,b" gives three, and an empty text gives one empty
// part.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    std::size_t last = text.size();
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// A # starts a comment only at the start of the line or after white space, so sharps survive: "C#4
// # lead" becomes "C#4 ", with its trailing space.
std::string StripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// An empty text is not hex, though all_of alone would say it is.
bool IsHexText(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Accepts printable ASCII only, so tabs and accented letters fail; an empty text passes.
bool IsPlainText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

int ParseInt(const std::string& text, int lo, int hi, int line, const std::string& what) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise look
    // like a new one.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol skips leading white space and stops at the first odd character, so both are checked
    // here: " 5" and "12x" are refused.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || *end != '\0') {
        Fail(line, what + " must be a number, got '" + text + "'");
    }
    // Compared as a long before the cast, so a value too big for an int is reported instead of cut
    // short.
    if (errno == ERANGE || value < lo || value > hi) {
        Fail(line, what + " " + text + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return static_cast<int>(value);
}

namespace {

std::string HexText(int value) {
    static const char Digits[] = "0123456789ABCDEF";
    std::string text;
    // Runs at least once so that 0 gets a digit, then pads to two: 0 gives "00" and 64 gives "40".
    // The value must not be negative.
    do {
        text.insert(text.begin(), Digits[value % 16]);
        value /= 16;
    } while (value > 0);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

int ParseHex(const std::string& text, int lo, int hi, int line, const std::string& what) {
    // The digit test also shuts out signs and 0x, and four digits reach at most 65535, so the
    // conversion cannot overflow.
    if (!IsHexText(text) || text.size() > 4) Fail(line, what + " must be hex, got '" + text + "'");
    const int value = static_cast<int>(std::strtol(text.c_str(), nullptr, 16));
    if (value < lo || value > hi) {
        Fail(line, what + " " + text + " is out of range " + HexText(lo) + ".." + HexText(hi) + " (hex)");
    }
    return value;
}

double ParseNumber(const std::string& text, double lo, double hi, int line, const std::string& what) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" and turns 1e999 into infinity, so the value must also be
    // finite.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || *end != '\0' || !std::isfinite(value)) {
        Fail(line, what + " must be a number, got '" + text + "'");
    }
    if (value < lo || value > hi) {
        std::ostringstream range;
        range << lo << ".." << hi;
        Fail(line, what + " " + text + " is out of range " + range.str());
    }
    return value;
}

namespace {

// Semitones above C, indexed from A; the callers have already checked that the letter is A to G.
int PitchClassOf(char letter) {
    static const int StepTable[7] = {9, 11, 0, 2, 4, 5, 7};
    return StepTable[letter - 'A'];
}

}  // namespace

// Reads "C4", "C-4", "C#4" or "Db4", and sets note only on success. C-4 is 4 * 12 + 0 = 48.
bool TryParseNote(const std::string& text, int& note) {
    if (text.size() < 2 || text.size() > 3 || text[0] < 'A' || text[0] > 'G') return false;
    int pitch = PitchClassOf(text[0]);
    std::size_t octaveAt = 1;
    if (text.size() == 3) {
        if (text[1] == '#') {
            pitch += 1;
        } else if (text[1] == 'b') {
            pitch -= 1;
        } else if (text[1] != '-') {
            return false;
        }
        octaveAt = 2;
    }
    if (!std::isdigit(static_cast<unsigned char>(text[octaveAt]))) return false;
    const int value = (text[octaveAt] - '0') * 12 + pitch;
    // An accidental may cross an octave, so Cb4 is 47, the same as B-3, but Cb0 comes to -1 and is
    // refused.
    if (value < 0 || value > MaxNote) return false;
    note = value;
    return true;
}

int ParseNote(const std::string& text, int line) {
    int note = 0;
    if (!TryParseNote(text, note)) Fail(line, "bad note name '" + text + "' (C-0 to B-7)");
    return note;
}

// Spells black keys as sharps, so Db4 comes back as "C#4". The note must not be negative.
std::string NoteName(int note) {
    static const char* const NameTable[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
    return std::string(NameTable[note % 12]) + static_cast<char>('0' + note / 12);
}

// One letter or digit in either case, then two hex digits: "a0F" gives effect 10 and param 15.
// Both outputs stay untouched on failure.
bool TryParseEffect(const std::string& text, int& effect, int& param) {
    static const std::string Letters = "0123456789ABCDEFGHKLPRTX";
    if (text.size() != 3) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (Letters.find(letter) == std::string::npos || !IsHexText(text.substr(1))) return false;
    effect = std::isdigit(static_cast<unsigned char>(letter)) ? letter - '0' : letter - 'A' + 10;
    param = static_cast<int>(std::strtol(text.substr(1).c_str(), nullptr, 16));
    return true;
}

// Reads a root, a quality and an optional bass after a slash: "F#m7/C#" gives root 6, the
// intervals of m7 and bass 1. On failure the chord may already be partly filled, so use it only
// when the result is true.
bool TryParseChord(const std::string& text, Chord& chord) {
    static const std::map<std::string, std::vector<int>> QualityTable = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},
        {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},
        {"9", {0, 4, 7, 10, 14}},
        {"m9", {0, 3, 7, 10, 14}},
        {"maj9", {0, 4, 7, 11, 14}},
        {"5", {0, 7}},
        {"m7b5", {0, 3, 6, 10}},
        {"dim7", {0, 3, 6, 9}},
        {"m11", {0, 3, 7, 10, 17}},
        {"6/9", {0, 4, 7, 9, 14}},
    };
    auto parseRoot = [](const std::string& s, std::size_t& at, int& pitch) {
        if (at >= s.size() || s[at] < 'A' || s[at] > 'G') return false;
        pitch = PitchClassOf(s[at++]);
        if (at < s.size() && (s[at] == '#' || s[at] == 'b')) pitch += s[at++] == '#' ? 1 : -1;
        // Wraps into 0..11, so Cb becomes 11 and B# becomes 0.
        pitch = (pitch + 12) % 12;
        return true;
    };
    std::size_t at = 0;
    if (!parseRoot(text, at, chord.root)) return false;
    // "6/9" is a quality, not a slash chord.
    std::size_t slash = text.find('/', at);
    // The search for a bass starts after the quality's own slash, so "C6/9/E" still finds E.
    if (text.compare(at, 3, "6/9") == 0) slash = text.find('/', at + 3);
    const std::string quality = text.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    const auto found = QualityTable.find(quality);
    if (found == QualityTable.end()) return false;
    chord.intervals = found->second;
    chord.bass = chord.root;
    if (slash != std::string::npos) {
        std::size_t bassAt = slash + 1;
        // The bass must use up the rest of the text; "C/E7" and "C/" are both refused.
        if (!parseRoot(text, bassAt, chord.bass) || bassAt != text.size()) return false;
    }
    return true;
}
