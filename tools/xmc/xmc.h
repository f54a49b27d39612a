// xmc: FastTracker 2 modules from song sources, every sample synthesised from the source's parameters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song.h"

// The module a song source describes. Throws SongError with the line of the first fault, before any work
// past the limits is done.
std::vector<std::uint8_t> BuildModule(const std::vector<std::string>& lines, const Limits& limits);

// Checks a module made elsewhere (in a tracker) as the build takes it: XM 1.04, every part inside the file,
// a speed, tempo and restart position players take, no larger than the limit. Throws SongError (line 0)
// naming what is wrong.
void CheckModule(const std::vector<std::uint8_t>& bytes, const Limits& limits);
