/*
 * Cuts input into lines, and lines into fields, for parsers that report through Diagnostics.
 */
#include "diagnostics.h"

#include <fstream>

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        // Binary mode leaves the '\r' of a "\r\n" line end in place, so it is dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(Trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        // The last field has no bar after it: "a|" gives "a" and "", and an empty line gives one
        // empty field.
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}
