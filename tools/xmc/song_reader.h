// The song reader: a song source's lines into the song model, every error with its line.
#pragma once

#include <string>
#include <vector>

#include "song.h"

// Throws SongError on the first fault; makes no sample, so it is quick whatever the source asks for.
Song ReadSong(const std::vector<std::string>& lines, const Limits& limits);
