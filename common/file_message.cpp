/*
 * Builds one-line messages about files, passing path and text together through ShownText so that
 * neither can break the line.
 */
#include "common/file_message.h"

#include <cstdio>

std::string FileMessage(const std::string& file, int line, const std::string& message) {
    return ShownText(file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message);
}

void PrintFileError(const std::string& file, int line, const std::string& message) {
    std::fprintf(stderr, "%s\n", FileMessage(file, line, message).c_str());
}

std::string ShownText(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        // Compared as unsigned, so UTF-8 bytes from 0x80 up pass through unchanged instead of
        // counting as negative and being written as codes.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            shown += c;
            continue;
        }
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", u);
        shown += code;
    }
    return shown;
}
