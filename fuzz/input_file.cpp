// The one way every tool reads and writes a file, on any bytes: written as an output, read back as an input,
// split into lines. What comes back must be the bytes written; the lines must be the text itself, less a
// leading byte order mark and the CR of each CR LF; a refusal must be over a bound or at a line that holds a
// lone CR.
#include "common/input_file.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/write_if_changed.h"

namespace {

// Small bounds, so that the fuzzer reaches them.
constexpr FileBound TestBound{"a fuzzed file", 4096, 64};

// The file, this process's own, gone when it ends.
struct ScratchFile {
    std::string path =
        (std::filesystem::temp_directory_path() / ("vornalis-fuzz-input-file-" + std::to_string(getpid()))).string();
    ScratchFile() = default;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() { unlink(path.c_str()); }
};

const ScratchFile Scratch;

void Require(bool holds) {
    if (!holds) __builtin_trap();
}

// The text as its lines hold it: no byte order mark before it, no CR before an LF, no LF at its end.
std::string Kept(const std::string& text) {
    std::string kept;
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (std::size_t i = start; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) kept += text[i];
    if (!kept.empty() && kept.back() == '\n') kept.pop_back();
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string unwritten;
    Require(WriteIfChanged(Scratch.path, text, unwritten));
    std::string bytes;
    InputProblem problem;
    const bool read = ReadInputFile(Scratch.path, TestBound, bytes, problem);
    Require(read == (size <= TestBound.bytes));
    if (!read) {
        Require(problem.line == 0 && problem.message == std::to_string(size) + " bytes, over the bound of " +
                                                            std::to_string(TestBound.bytes) +
                                                            " bytes for a fuzzed file");
        return 0;
    }
    Require(bytes == text);
    std::vector<std::string> lines;
    if (SplitTextLines(bytes, TestBound, lines, problem)) {
        std::string joined;
        for (const std::string& line : lines) {
            Require(line.find_first_of("\r\n") == std::string::npos);
            joined += (&line == &lines.front() ? "" : "\n") + line;
        }
        Require(joined == Kept(text) && lines.size() <= TestBound.lines);
        return 0;
    }
    Require(lines.empty());
    if (problem.line == 0) {
        Require(problem.message == "more than 64 lines, over the bound for a fuzzed file");
        return 0;
    }
    // The line it names holds a CR that no LF follows.
    std::vector<std::string> raw(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            raw.emplace_back();
        } else {
            raw.back() += text[i];
        }
    }
    Require(problem.line >= 1 && static_cast<std::size_t>(problem.line) <= raw.size());
    const std::string& named = raw[static_cast<std::size_t>(problem.line) - 1];
    const std::size_t cr = named.find('\r');
    Require(cr != std::string::npos && (cr + 1 < named.size() || static_cast<std::size_t>(problem.line) == raw.size()));
    return 0;
}
