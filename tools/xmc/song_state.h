// The song as far as it has been read, and what the pattern commands write through: the pattern being
// written and each channel's cursor in it, the instruments, phrases and drum keys by name.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "song.h"

struct Phrase {
    std::vector<std::string> tokens;
    int line = 0;
};

// What a drum key writes into a cell.
struct DrumKey {
    int instrument = 0;
    int note = 0;
    int volume = -1;
    int effect = -1;
    int param = 0;
};

// How deep phrases may call phrases.
constexpr int MaxPhraseDepth = 8;

// Every token a command expands to through its phrases counts against one budget, so nesting cannot blow
// up; the command's own line is named.
struct Expansion {
    int line;
    std::size_t limit;
    std::size_t spent = 0;
    void Spend();
};

struct SongState {
    explicit SongState(const Limits& bounds) : limits(bounds) {}

    Limits limits;
    Song song;
    std::map<std::string, int> instrumentIndex;  // by name, numbered from 1
    std::map<std::string, Phrase> phrases;
    std::map<char, DrumKey> keys;
    int pattern = -1;         // the pattern being written, -1 outside one
    std::vector<int> cursor;  // the row each channel's next command starts at, unless it says at=

    Pattern& Current() { return song.patterns[static_cast<std::size_t>(pattern)]; }
    int& Cursor(int channel) { return cursor[static_cast<std::size_t>(channel)]; }
    // An instrument by its name or its number as two hex digits.
    int InstrumentNumber(const std::string& name, int line) const;
    // A channel as written, 1 up; counted from 0.
    int Channel(const std::string& text, int line) const;
    // Channels separated by commas, each once.
    std::vector<int> ChannelList(const std::string& text, int line) const;
    // A cell of the pattern being written; a row past its end is an error.
    Cell& At(int row, int channel, int line);
    Expansion Budget(int line) const { return Expansion{line, limits.expandedTokens}; }
};
