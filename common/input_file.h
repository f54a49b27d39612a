// The one way the tools and the editors' programs read a file they are handed: a regular file only, its
// size held against the bound of its kind before a byte is read, every problem said in words that follow
// "FILE: ".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct FileBound {
    const char* kind;  // "a page", for the message when a file is over its bound
    std::size_t bytes;
    std::size_t lines;  // the most lines it may have as text
};

// Generous for real work (the README lists them): a page of 5000 lines of box characters is a fifth of its
// bound, the ledger's 20000 releases a third of its.
constexpr FileBound PageBound{"a page", 1 << 20, 20000};
constexpr FileBound LedgerBound{"the ledger", 8 << 20, 200000};
constexpr FileBound SettingsBound{"a settings file", 1 << 20, 20000};
constexpr FileBound FontSourceBound{"a font source", 1 << 20, 20000};
constexpr FileBound SongBound{"a song", 4 << 20, 200000};
constexpr FileBound ModuleBound{"a module", 4 << 20, 0};
constexpr FileBound ScriptBound{"a script", 4 << 20, 200000};
// What one tool hands another: the font strip, the pictures and modules to embed, the compiler's report.
constexpr FileBound GeneratedBound{"a generated file", 16 << 20, 200000};

// A problem with a file, on a line of it (0: the whole file).
struct InputProblem {
    int line = 0;
    std::string message;
};

// The whole file in bytes; false with the problem when it is not a regular file, is over the bound's bytes
// or cannot be read. A FIFO or a device is never opened for reading, so nothing blocks or runs on.
bool ReadInputFile(const std::string& path, const FileBound& bound, std::string& bytes, InputProblem& problem);
// Text split into lines without their ends (LF or CR LF) and without a UTF-8 byte order mark at its start;
// false on a lone CR, which no tool takes for a line end, or past the bound's lines.
bool SplitTextLines(const std::string& text, const FileBound& bound, std::vector<std::string>& lines,
                    InputProblem& problem);
// Both: a text file's lines.
bool ReadTextFile(const std::string& path, const FileBound& bound, std::vector<std::string>& lines,
                  InputProblem& problem);
