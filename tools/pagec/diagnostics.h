// Errors and warnings with the file and line they are about; any error stops the build.
#pragma once

#include <string>
#include <vector>

struct Diagnostic {
    std::string file;
    int line;
    std::string message;
    bool error;
};

struct Diagnostics {
    std::vector<Diagnostic> entries;
    void Error(const std::string& file, int line, const std::string& message) {
        entries.push_back({file, line, message, true});
    }
    void Warn(const std::string& file, int line, const std::string& message) {
        entries.push_back({file, line, message, false});
    }
    bool HasErrors() const {
        for (const Diagnostic& d : entries)
            if (d.error) return true;
        return false;
    }
};

// Reads a text file as lines without their line ends; false when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines);
// Splits at '|' and trims the spaces around each field.
std::vector<std::string> SplitFields(const std::string& line);
std::string Trim(const std::string& text);
