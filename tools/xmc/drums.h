// Drum keys and the beat command: one character a row, each key an instrument, note and volume.
#pragma once

#include <string>
#include <vector>

#include "song_state.h"

// key CHAR INSTRUMENT NOTE [VOLUME] [EFFECT]
void ReadDrumKey(SongState& state, const std::vector<std::string>& words, int line);
// beat CH [at=ROW] : the steps, with head the words before the ':' and body those after it.
void ReadBeat(SongState& state, const std::vector<std::string>& head, const std::string& body, int line);
