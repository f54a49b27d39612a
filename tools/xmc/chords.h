// The chord commands, bass, arp, broken and pad: chord names with a rhythm, each command its own way of
// turning a chord into notes.
#pragma once

#include <string>
#include <vector>

#include "params.h"
#include "song_state.h"

struct ChordMode;

// The mode of a chord command's keyword, or null when it is none.
const ChordMode* FindChordMode(const std::string& keyword);
void ReadChords(SongState& state, const ChordMode& mode, const std::vector<int>& channels, int instrument,
                Params& params, const std::vector<std::string>& tokens);
