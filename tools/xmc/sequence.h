// The seq command: notes, rests and holds with their modifiers, through phrases, one channel a line.
#pragma once

#include <string>
#include <vector>

#include "params.h"
#include "song_state.h"

void ReadSeq(SongState& state, int channel, int instrument, Params& params, const std::vector<std::string>& tokens);
