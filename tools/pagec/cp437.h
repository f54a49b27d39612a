// UTF-8 text to code page 437 bytes, the only characters the program's font holds.
#pragma once

#include <string>

struct Cp437Line {
    std::string bytes;       // one byte a character
    int characters = 0;
    std::string badCharacter;  // the first character code page 437 cannot hold, as "U+XXXX 'c'"; empty when none
};

Cp437Line ToCp437(const std::string& utf8);
