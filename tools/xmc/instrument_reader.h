// An instrument line: its name, type and parameters checked against the parameter table, and the XM
// instrument settings around the sample made from them.
#pragma once

#include <string>
#include <vector>

#include "song_state.h"

// Adds the instrument to the song under its name.
void ReadInstrumentLine(SongState& state, const std::vector<std::string>& words, int line);
