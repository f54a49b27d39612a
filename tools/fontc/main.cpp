// fontc FONT.txt STRIP.bin: compiles the font's text source into the 12 x 2048 strip of palette indices the
// program builds in. Errors name file:line and stop the build; nothing half-made is written.
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_message.h"
#include "common/input_file.h"
#include "common/write_if_changed.h"
#include "font_source.h"

namespace {

int Fail(const std::string& file, int line, const std::string& message) {
    PrintFileError(file, line, message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontc FONT.txt STRIP.bin\n");
        return 2;
    }
    std::vector<std::string> lines;
    InputProblem problem;
    if (!ReadTextFile(argv[1], FontSourceBound, lines, problem)) return Fail(argv[1], problem.line, problem.message);
    std::vector<unsigned char> strip;
    FontSourceError error;
    if (!CompileFont(lines, strip, error)) return Fail(argv[1], error.line, error.message);
    std::string unwritten;
    if (!WriteIfChanged(argv[2], strip, unwritten)) return Fail(argv[2], 0, unwritten);
    return 0;
}
