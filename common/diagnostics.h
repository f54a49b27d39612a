// Errors and warnings with the file and line they are about; any error stops the build.
#pragma once

#include <string>
#include <vector>

struct Diagnostic {
    std::string file;
    int line;  // 0 when it is about the whole file
    std::string message;
    bool error;
    bool check = false;  // a figure or table of the prose that the ledger no longer bears out
};

struct Diagnostics {
    std::vector<Diagnostic> entries;
    // A draft lets failed checks through as warnings, so that new charts can be seen while the prose that
    // quotes the old ones is rewritten.
    bool draft = false;
    void Error(const std::string& file, int line, const std::string& message) {
        entries.push_back({file, line, message, true});
    }
    void Warn(const std::string& file, int line, const std::string& message) {
        entries.push_back({file, line, message, false});
    }
    void CheckFailed(const std::string& file, int line, const std::string& message) {
        entries.push_back({file, line, "check failed: " + message, !draft, true});
    }
    bool HasErrors() const {
        for (const Diagnostic& d : entries)
            if (d.error) return true;
        return false;
    }
};

// "FILE:LINE: message", "FILE:LINE: warning: message", or "FILE: message" about a whole file, as FileMessage
// has it; no line end.
std::string FormatDiagnostic(const Diagnostic& diagnostic);
// A source line in code page 437, or false with an error naming file and line when it holds a byte that is
// not UTF-8 or a character that code page 437 lacks.
bool ConvertSourceLine(const std::string& file, int line, const std::string& utf8, std::string& bytes,
                       Diagnostics& diagnostics);
// A settings file's lines that carry something: each in code page 437 and trimmed, with its line number.
// Blank lines and # comments are left out, and so is a line that does not convert, reported.
struct SettingLine {
    int at;
    std::string line;
};
std::vector<SettingLine> SettingLines(const std::string& file, const std::vector<std::string>& lines,
                                      Diagnostics& diagnostics);
// Splits at '|' and trims the spaces around each field.
std::vector<std::string> SplitFields(const std::string& line);
std::string Trim(const std::string& text);
