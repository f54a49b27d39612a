// The splash picture: the logo and the issue's month over a sun setting behind mountains and a neon grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/diagnostics.h"

// 0x00RRGGBB, x + 800 * y. issue is the month in code page 437, and issueFile where it was read, for errors.
std::vector<std::uint32_t> PaintSplash(const std::string& issue, const std::string& issueFile,
                                       Diagnostics& diagnostics);
