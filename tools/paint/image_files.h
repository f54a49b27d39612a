// The files paint writes: the program's two BMP pictures. Each is written only when its bytes change, so the
// build rebuilds only what did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 800 x 600 24-bit bottom-up BMP of 0x00RRGGBB words (x + 800 * y, row 0 at the top), with the
// resolution given and trailing zero bytes after the rows.
std::vector<unsigned char> EncodeBmp(const std::vector<std::uint32_t>& pixels, std::uint32_t pixelsPerMetre,
                                     std::uint32_t trailing);
// False when the file cannot be written.
bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes);
