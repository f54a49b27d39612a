#include "cp437.h"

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
        const Cp437Line line = ToCp437(c.utf8);
        EXPECT_EQ(line.bytes, c.bytes) << c.utf8;
        EXPECT_EQ(line.characters, static_cast<int>(line.bytes.size()));
        EXPECT_TRUE(line.badCharacter.empty()) << c.utf8;
    }
}

TEST(Cp437, NamesTheFirstCharacterItCannotHold) {
    EXPECT_EQ(ToCp437("price 5€ or ™").badCharacter, "U+20AC '€'");
    EXPECT_EQ(ToCp437("tab\there").badCharacter, "U+0009");
    EXPECT_EQ(ToCp437("curly “quotes”").badCharacter, "U+201C '“'");
    EXPECT_EQ(ToCp437("\xC3").badCharacter, "a byte that is not UTF-8");
}

TEST(Cp437, EveryByteComesBackAsItself) {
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
    ASSERT_TRUE(font) << "the font source";
    int named = 0;
    for (std::string line; std::getline(font, line);) {
        if (line.rfind("code ", 0) != 0) continue;
        const std::size_t gap = line.find(' ', 5);
        const int byte = std::stoi(line.substr(5, gap - 5));
        std::string name = line.substr(gap + 1);
        if (name == "space") name = " ";
        if (name == "no-break space") name = "\u00A0";
        EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(byte))), name) << "byte " << byte;
        ++named;
    }
    EXPECT_EQ(named, 224) << "codes 32..255";
}

}  // namespace
