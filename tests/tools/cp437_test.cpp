/*
 * Checks the conversion between UTF-8 and code page 437 in both directions. Most tests feed one
 * line to ToCp437 and compare the bytes it yields, the character count, or the wording that names
 * what could not be converted, so a change of message breaks them as surely as a change of
 * mapping. The last two go through Cp437ToUtf8: one sends bytes there and back, the other holds
 * the table to the character names in the font source, which has to be readable at run time.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(Cp437, ConvertsUtf8ToSingleBytes) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    const Case cases[] = {
        {"plain ASCII ~", "plain ASCII ~"},
        {"│─┌┐└┘├┤┬┴┼", "\xB3\xC4\xDA\xBF\xC0\xD9\xC3\xB4\xC2\xC1\xC5"},
        {"╔═╗║╚╝╬", "\xC9\xCD\xBB\xBA\xC8\xBC\xCE"},
        {"░▒▓█▄▌▐▀■", "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\xFE"},
        {"éüÅñÑßæ£¥½«»°·", "\x82\x81\x8F\xA4\xA5\xE1\x91\x9C\x9D\xAB\xAE\xAF\xF8\xFA"},
        {"⌂αΣπ∞≈√ⁿ²", "\x7F\xE0\xE4\xE3\xEC\xF7\xFB\xFC\xFD"},
    };
    for (const Case& c : cases) {
        // Every character in these rows has a byte of its own, so the character count has to equal
        // the length of the output, however many UTF-8 bytes went in.
        const Cp437Line line = ToCp437(c.utf8);
        EXPECT_EQ(line.bytes, c.bytes) << c.utf8;
        EXPECT_EQ(line.characters, static_cast<int>(line.bytes.size()));
        EXPECT_TRUE(line.badCharacter.empty()) << c.utf8;
    }
}

TEST(Cp437, NamesTheFirstCharacterItCannotHold) {
    // Neither the euro nor the trade mark sign converts, and only the earlier one is reported.
    EXPECT_EQ(ToCp437("price 5€ or ™").badCharacter, "U+20AC '€'");
    EXPECT_EQ(ToCp437("tab\there").badCharacter, "U+0009 (a tab)");
    EXPECT_EQ(ToCp437("curly “quotes”").badCharacter, "U+201C '“'");
    // C3 opens a two-byte sequence, and the string ends before its second byte.
    EXPECT_EQ(ToCp437("\xC3").badCharacter, "bytes C3, a character cut short");
}

// A word processor's quotes, dashes, ellipsis and spaces are named with the character to write instead.
TEST(Cp437, AWordProcessorsCharactersNameThePlainOneToWrite) {
    struct Case {
        const char* utf8;
        const char* problem;
    };
    const Case cases[] = {
        {"\u201Chi\u201D",
         "character U+201C '\u201C' is not in code page 437; write the straight double quote \" instead"},
        {"it\u2019s", "character U+2019 '\u2019' is not in code page 437; write the straight quote ' instead"},
        {"a \u2013 b", "character U+2013 '\u2013' is not in code page 437; write a hyphen - instead"},
        {"a \u2014 b", "character U+2014 '\u2014' is not in code page 437; write a hyphen - instead"},
        {"wait\u2026", "character U+2026 '\u2026' is not in code page 437; write three full stops ... instead"},
        {"thin\u2009space", "character U+2009 '\u2009' is not in code page 437; write a plain space instead"},
        {"\u2022 item", "character U+2022 '\u2022' is not in code page 437; write the middle dot \u00B7 instead"},
        {"5\u20AC", "character U+20AC '\u20AC' is not in code page 437"},
    };
    // Problem() is the whole sentence built around badCharacter. The last row has no plain
    // substitute, so its sentence ends without advice.
    for (const Case& c : cases) EXPECT_EQ(ToCp437(c.utf8).Problem(), c.problem) << c.utf8;
    EXPECT_TRUE(ToCp437("no\u00A0break").badCharacter.empty()) << "code page 437 holds the no-break space";
}

// Only strict UTF-8 converts: nothing a lax reader would take for ASCII, the '<' of a tag above all, turns
// into it.
TEST(Cp437, BytesThatAreNotUtf8AreNamedAndBecomeNoAscii) {
    struct Case {
        const char* bytes;
        const char* problem;
    };
    // The first literal is split because E is a hex digit: written in one piece, the escape \xBC
    // would run on into END.
    const Case cases[] = {
        {"\xC0\xBC"
         "END>",
         "bytes C0 BC, an overlong form of U+003C '<'"},
        {"\xC1\x81", "bytes C1 81, an overlong form of U+0041 'A'"},
        {"\xE0\x80\xBC", "bytes E0 80 BC, an overlong form of U+003C '<'"},
        {"\xF0\x80\x80\xBC", "bytes F0 80 80 BC, an overlong form of U+003C '<'"},
        {"\xE0\x9F\xBF", "bytes E0 9F BF, an overlong form of U+07FF"},
        {"\xED\xA0\x80", "bytes ED A0 80, the surrogate U+D800"},
        {"\xED\xBF\xBF", "bytes ED BF BF, the surrogate U+DFFF"},
        {"\xF4\x90\x80\x80", "bytes F4 90 80 80, past U+10FFFF"},
        {"\xC3", "bytes C3, a character cut short"},
        {"\xE2\x82(", "bytes E2 82, a character cut short"},
        {"\x80", "byte 80 continues no character"},
        {"\xFF", "byte FF starts no character"},
    };
    for (const Case& c : cases) {
        const Cp437Line line = ToCp437(c.bytes);
        EXPECT_TRUE(line.notUtf8) << c.problem;
        EXPECT_EQ(line.Problem(), std::string("not UTF-8: ") + c.problem);
        // No row contains a real '<' or 'A', so finding one means an overlong form was decoded: C0
        // BC carries the bits of 3C, and C1 81 those of 41.
        EXPECT_EQ(line.bytes.find('<'), std::string::npos) << c.problem;
        EXPECT_EQ(line.bytes.find('A'), std::string::npos) << c.problem;
    }
    // The highest code point there is; the row F4 90 80 80 above is one past it.
    const Cp437Line last = ToCp437("\xF4\x8F\xBF\xBF");
    EXPECT_FALSE(last.notUtf8) << "U+10FFFF is UTF-8, only not in code page 437";
    EXPECT_EQ(last.Problem(), "character U+10FFFF '\xF4\x8F\xBF\xBF' is not in code page 437");
}

TEST(Cp437, ControlCharactersAndByteOrderMarksAreNamed) {
    // Byte 7F of the code page is the house sign, which comes in as U+2302. The same value in
    // UTF-8 is a control character and is refused.
    EXPECT_EQ(ToCp437("a\x7F").Problem(), "character U+007F (a control character) is not in code page 437");
    EXPECT_EQ(ToCp437("a\xC2\x85").Problem(), "character U+0085 (a control character) is not in code page 437");
    EXPECT_EQ(ToCp437("a\x1B[0m").Problem(), "character U+001B (a control character) is not in code page 437");
    EXPECT_EQ(ToCp437("mid\xEF\xBB\xBFline").Problem(), "character U+FEFF (a byte order mark) is not in code page 437");
    EXPECT_EQ(ToCp437("fine \xC2\xA0").Problem(), "") << "the no-break space is byte 255";
}

TEST(Cp437, CountsCharactersNotBytes) {
    const Cp437Line line = ToCp437("Glàss Örchard");
    // The input is 15 bytes of UTF-8, since à and Ö take two each, but 13 characters.
    EXPECT_EQ(line.characters, 13);
    EXPECT_EQ(line.bytes, "Gl\x85ss \x99rchard");
    EXPECT_EQ(ToCp437("ÉÉÉÉÉÉÉÉÉÉÉÉÉ").bytes, std::string(13, '\x90'));
}

TEST(Cp437, EveryByteComesBackAsItself) {
    // Starts at 32 because lower bytes become spaces, as checked below, and could not come back as
    // themselves.
    for (int byte = 32; byte <= 255; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const Cp437Line line = ToCp437(Cp437ToUtf8(one));
        EXPECT_EQ(line.bytes, one) << "byte " << byte << " as " << Cp437ToUtf8(one);
        EXPECT_TRUE(line.badCharacter.empty()) << "byte " << byte;
    }
    EXPECT_EQ(Cp437ToUtf8("\x01\x1F"), "  ") << "the gaps the font leaves";
}

// The font names each glyph by the character it draws: "code 176 ░".
TEST(Cp437, EveryByteIsTheCharacterTheFontDrawsForIt) {
    std::ifstream font(VORNALIS_SOURCE_DIR "/assets/font/font.txt");
    // Stops here when the file cannot be opened, as the loop would then compare nothing.
    ASSERT_TRUE(font) << "the font source";
    int named = 0;
    for (std::string line; std::getline(font, line);) {
        if (line.rfind("code ", 0) != 0) continue;
        // For "code 176 ░" the gap is at 8, so the number is the three characters from 5 and the
        // name starts at 9.
        const std::size_t gap = line.find(' ', 5);
        const int byte = std::stoi(line.substr(5, gap - 5));
        std::string name = line.substr(gap + 1);
        // The two blanks are spelled out in words in the font source, so they are turned back into
        // the characters they stand for.
        if (name == "space") name = " ";
        if (name == "no-break space") name = "\u00A0";
        EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(byte))), name) << "byte " << byte;
        ++named;
    }
    // 255 - 32 + 1 = 224, which also catches a font file whose lines no longer match the prefix
    // and were skipped.
    EXPECT_EQ(named, 224) << "codes 32..255";
}

}  // namespace
