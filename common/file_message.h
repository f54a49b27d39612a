// Messages about a file, as every tool and editor's program prints them: "FILE:LINE: message", or "FILE:
// message" about the whole file.
#pragma once

#include <string>

// The message, line 0 leaving the line out. Control characters show as U+0000 codes, so that no byte of a
// source can cut a message short or hide in it.
std::string FileMessage(const std::string& file, int line, const std::string& message);
// Prints that on stderr, with a line end.
void PrintFileError(const std::string& file, int line, const std::string& message);
// The text with each control character (U+0000 to U+001F and U+007F) written as its code.
std::string ShownText(const std::string& text);
