// xmc SONG.song OUT.xm: builds the module a song source describes.
// xmc MODULE.xm OUT.xm: checks a module made in a tracker and takes it as it is.
// Errors name FILE:LINE (a module: FILE and the byte) and exit 1; a bad command line exits 2.
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_message.h"
#include "common/input_file.h"
#include "common/write_if_changed.h"
#include "text.h"
#include "xmc.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int Fail(const std::string& file, int line, const std::string& message) {
    PrintFileError(file, line, message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: xmc SONG.song OUT.xm, or xmc MODULE.xm OUT.xm\n");
        return 2;
    }
    const std::string sourcePath = argv[1];
    const bool module = EndsWith(sourcePath, ".xm");
    const Limits limits;
    std::vector<std::uint8_t> bytes;
    InputProblem problem;
    try {
        if (module) {
            std::string file;
            if (!ReadInputFile(sourcePath, ModuleBound, file, problem)) return Fail(sourcePath, 0, problem.message);
            bytes.assign(file.begin(), file.end());
            CheckModule(bytes, limits);
        } else {
            std::vector<std::string> lines;
            if (!ReadTextFile(sourcePath, SongBound, lines, problem))
                return Fail(sourcePath, problem.line, problem.message);
            bytes = BuildModule(lines, limits);
        }
    } catch (const SongError& error) {
        return Fail(sourcePath, error.line, error.message);
    }
    std::string unwritten;
    if (!WriteIfChanged(argv[2], std::vector<unsigned char>(bytes.begin(), bytes.end()), unwritten))
        return Fail(argv[2], 0, unwritten);
    return 0;
}
