// fontc FONT.txt STRIP.bin: compiles the font's text source into the 12 x 2048 strip of palette indices the
// program builds in. Errors name file:line and stop the build; nothing half-made is written.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "font_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontc FONT.txt STRIP.bin\n");
        return 2;
    }
    std::vector<std::string> lines;
    std::string reason;
    if (!ReadFontSource(argv[1], lines, reason)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    std::vector<unsigned char> strip;
    FontSourceError error;
    if (!CompileFont(lines, strip, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line, error.message.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(strip.data()), static_cast<std::streamsize>(strip.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "fontc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
