// xmc SONG.song OUT.xm: builds the module a song source describes.
// xmc MODULE.xm OUT.xm: checks a module made in a tracker and takes it as it is.
// Errors name FILE:LINE (a module: FILE and the byte) and exit 1; a bad command line exits 2.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "text.h"
#include "xmc.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: xmc SONG.song OUT.xm, or xmc MODULE.xm OUT.xm\n";
        return 2;
    }
    const std::string sourcePath = argv[1];
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::cerr << sourcePath << ": cannot open\n";
        return 1;
    }
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Limits limits;
    std::vector<std::uint8_t> bytes;
    try {
        if (EndsWith(sourcePath, ".xm")) {
            bytes.assign(source.begin(), source.end());
            CheckModule(bytes, limits);
        } else {
            bytes = BuildModule(SplitLines(source), limits);
        }
    } catch (const SongError& error) {
        std::cerr << sourcePath;
        if (error.line > 0) std::cerr << ":" << error.line;
        std::cerr << ": " << error.message << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
