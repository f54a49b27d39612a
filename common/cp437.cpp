/*
 * Converts text between UTF-8 and code page 437 and puts the first failure into words. ToCp437
 * decodes one character at a time, looks up its byte, and writes '?' where either step fails, so
 * the conversion runs to the end and the bytes stay in step with the character count. A failure
 * shows in badCharacter, from which Problem builds the message. The way back uses the same table
 * and has no failure case, but bytes below 32 come out as spaces and so do not survive a round
 * trip.
 */
#include "common/cp437.h"

#include <algorithm>
#include <cstdio>

namespace {

// Byte 127 is the house sign in code page 437.
constexpr char32_t HouseSign = 0x2302;
constexpr char32_t ByteOrderMark = 0xFEFF;

// Code points of bytes 128..255.
constexpr char32_t UpperHalfTable[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// What a word processor puts in place of plain characters, and the code page 437 character to write instead.
struct Stand {
    char32_t code;
    const char* instead;
};
constexpr const char* StraightQuote = "the straight quote '";
constexpr const char* DoubleQuote = "the straight double quote \"";
constexpr const char* Hyphen = "a hyphen -";
constexpr const char* Space = "a plain space";
// Consulted after ByteFor has found no byte, so an entry for a character the code page does hold
// would have no effect.
constexpr Stand StandInTable[] = {
    {0x2018, StraightQuote},
    {0x2019, StraightQuote},
    {0x201A, StraightQuote},
    {0x201B, StraightQuote},
    {0x2032, StraightQuote},
    {0x201C, DoubleQuote},
    {0x201D, DoubleQuote},
    {0x201E, DoubleQuote},
    {0x201F, DoubleQuote},
    {0x2033, DoubleQuote},
    {0x2010, Hyphen},
    {0x2011, Hyphen},
    {0x2012, Hyphen},
    {0x2013, Hyphen},
    {0x2014, Hyphen},
    {0x2015, Hyphen},
    {0x2212, Hyphen},
    {0x2026, "three full stops ..."},
    {0x2022, "the middle dot \u00B7"},
    {0x00D7, "the letter x"},
    {0x2000, Space},
    {0x2001, Space},
    {0x2002, Space},
    {0x2003, Space},
    {0x2004, Space},
    {0x2005, Space},
    {0x2006, Space},
    {0x2007, Space},
    {0x2008, Space},
    {0x2009, Space},
    {0x200A, Space},
    {0x202F, Space},
    {0x205F, Space},
    {0x3000, Space},
};

// An empty result means there is no suggestion, and Problem then leaves out its "write ...
// instead" part.
const char* InsteadOf(char32_t code) {
    for (const Stand& stand : StandInTable)
        if (stand.code == code) return stand.instead;
    return "";
}

// The inverse of FromCp437 for bytes from 0x20 up. The upper half is found by its index: U+00E9
// stands at index 2, so its byte is 130. Control characters, U+007F among them, match nothing and
// give -1.
int ByteFor(char32_t code) {
    if (code >= 0x20 && code < 0x7F) return static_cast<int>(code);
    if (code == HouseSign) return 0x7F;
    for (int i = 0; i < 128; ++i)
        if (UpperHalfTable[i] == code) return 128 + i;
    return -1;
}

// Stops at the end of the text even when count reaches further.
std::string Hex(const std::string& text, std::size_t at, std::size_t count) {
    std::string hex;
    for (std::size_t k = at; k < at + count && k < text.size(); ++k) {
        char byte[4];
        // The step through unsigned char keeps a byte such as E2 from being sign-extended to
        // FFFFFFE2 where char is signed.
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(static_cast<unsigned char>(text[k])));
        hex += (hex.empty() ? "" : " ") + std::string(byte);
    }
    return hex;
}

std::string CodeName(char32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

// Characters with no visible shape are named in words; the others are quoted as their original
// UTF-8 bytes.
std::string Describe(char32_t code, const std::string& utf8) {
    if (code == 0x09) return "U+0009 (a tab)";
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return CodeName(code) + " (a control character)";
    if (code == ByteOrderMark) return "U+FEFF (a byte order mark)";
    return CodeName(code) + " '" + utf8 + "'";
}

// The length of the UTF-8 character at text[at] and its code point, or 0 and, when problem is given, what is
// wrong with the bytes.
std::size_t Decode(const std::string& text, std::size_t at, char32_t& code, std::string* problem) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // The lead byte's top bits give the length: 110 means 2, 1110 means 3, 11110 means 4.
    // Continuation bytes (80 to BF) and bytes from F8 up give 0.
    const std::size_t length = lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
    if (length == 0) {
        if (problem)
            *problem = "byte " + Hex(text, at, 1) + (lead < 0xC0 ? " continues no character" : " starts no character");
        return 0;
    }
    // Drops the length marker from the lead byte: for length 3 the mask is 0x0F, so E2 leaves 2.
    code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        // Past the end of the text a 0 stands in, which is no continuation byte, so a sequence cut
        // off by the end fails like one cut off by another character.
        const unsigned char next = at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0;
        if (next >> 6 != 0x2) {
            if (problem) *problem = "bytes " + Hex(text, at, k) + ", a character cut short";
            return 0;
        }
        // Each continuation byte adds six bits: E2 80 94 goes from 2 to 0x80 to 0x2014.
        code = code << 6 | (next & 0x3Fu);
    }
    // Indexed by length, the smallest code point that needs that many bytes. C1 81 decodes to
    // 0x41, below 0x80, and is refused rather than read as 'A'.
    constexpr char32_t ShortestTable[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < ShortestTable[length]) {
        if (problem) {
            const std::string shown =
                code >= 0x20 && code < 0x7F ? " '" + std::string(1, static_cast<char>(code)) + "'" : "";
            *problem = "bytes " + Hex(text, at, length) + ", an overlong form of " + CodeName(code) + shown;
        }
        return 0;
    }
    if (code >= 0xD800 && code <= 0xDFFF) {
        if (problem) *problem = "bytes " + Hex(text, at, length) + ", the surrogate " + CodeName(code);
        return 0;
    }
    // Four bytes can carry more than Unicode has: F4 90 80 80 decodes to 0x110000.
    if (code > 0x10FFFF) {
        if (problem) *problem = "bytes " + Hex(text, at, length) + ", past U+10FFFF";
        return 0;
    }
    return length;
}

}  // namespace

// An empty badCharacter is the mark of success, so the message is empty too.
std::string Cp437Line::Problem() const {
    if (badCharacter.empty()) return "";
    if (notUtf8) return "not UTF-8: " + badCharacter;
    return "character " + badCharacter + " is not in code page 437" +
           (instead.empty() ? "" : "; write " + instead + " instead");
}

Cp437Line ToCp437(const std::string& utf8) {
    Cp437Line line;
    // Printable ASCII, most of any source, is itself.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        // An empty string also takes this path and gives no bytes and a count of 0.
        line.bytes = utf8;
        line.characters = static_cast<int>(utf8.size());
        return line;
    }
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t code = 0;
        std::string problem;
        // Only the first problem is told, so only that one is described.
        const std::size_t length = Decode(utf8, i, code, line.badCharacter.empty() ? &problem : nullptr);
        // Counted before the length is checked: a byte that cannot be decoded counts as one
        // character, matching the single '?' written for it.
        ++line.characters;
        if (length == 0) {
            if (line.badCharacter.empty()) {
                line.badCharacter = problem;
                line.notUtf8 = true;
            }
            line.bytes.push_back('?');
            ++i;
            continue;
        }
        const int byte = ByteFor(code);
        // The suggestion is set together with badCharacter, so both are about the same character.
        // After an earlier failure neither is touched.
        if (byte < 0 && line.badCharacter.empty()) {
            line.badCharacter = Describe(code, utf8.substr(i, length));
            line.instead = InsteadOf(code);
        }
        // Bytes from 128 up may be negative as char; readers must go through unsigned char, as
        // Cp437ToUtf8 does.
        line.bytes.push_back(static_cast<char>(byte < 0 ? '?' : byte));
        i += length;
    }
    return line;
}

// The branches keep the table index in range: byte - 128 is reached only from 128 up.
char32_t FromCp437(unsigned char byte) {
    if (byte < 0x20) return U' ';
    if (byte < 0x7F) return byte;
    return byte == 0x7F ? HouseSign : UpperHalfTable[byte - 128];
}

std::string Cp437ToUtf8(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        const char32_t code = FromCp437(static_cast<unsigned char>(c));
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | code >> 6);
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Three bytes are enough, as the table holds no code point past 0xFFFF. U+2502 becomes
            // E2 94 82.
            text += static_cast<char>(0xE0 | code >> 12);
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}
