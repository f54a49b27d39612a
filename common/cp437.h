// UTF-8 text to code page 437 bytes, the only characters the program's font holds, and back. The one
// conversion the issue compiler, the painter and the export share.
#pragma once

#include <string>

struct Cp437Line {
    std::string bytes;  // one byte a character
    int characters = 0;
    // The first character code page 437 cannot hold, as "U+XXXX 'c'", or the first bytes that are not UTF-8
    // (an overlong form, a surrogate, a cut sequence), described; empty when none.
    std::string badCharacter;
    bool notUtf8 = false;  // badCharacter describes bytes that are not UTF-8
    std::string instead;   // what to write for it in code page 437 ("a hyphen -" for a dash), or empty
    // What is wrong, as a message: "character U+20AC '€' is not in code page 437", "character U+2014 '—' is not
    // in code page 437; write a hyphen - instead", "not UTF-8: ...".
    std::string Problem() const;
};

// Strict UTF-8: overlong forms, surrogates, code points past U+10FFFF and cut sequences are not UTF-8, so
// no other bytes can turn into the ASCII of a tag. Control characters, tabs included, are not held.
Cp437Line ToCp437(const std::string& utf8);

// The character the font draws for a byte; a space for codes below 32, which it leaves as a gap.
char32_t FromCp437(unsigned char byte);
std::string Cp437ToUtf8(const std::string& bytes);
