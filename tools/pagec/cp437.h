// UTF-8 text to code page 437 bytes, the only characters the program's font holds, and back.
#pragma once

#include <string>

struct Cp437Line {
    std::string bytes;  // one byte a character
    int characters = 0;
    std::string badCharacter;  // the first character code page 437 cannot hold, as "U+XXXX 'c'"; empty when none
};

Cp437Line ToCp437(const std::string& utf8);

// The character the font draws for a byte; a space for codes below 32, which it leaves as a gap.
char32_t FromCp437(unsigned char byte);
std::string Cp437ToUtf8(const std::string& bytes);
