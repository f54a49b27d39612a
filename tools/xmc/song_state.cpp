/*
 * Gives the pattern commands their lookups and cell access, turning what a line wrote into indices
 * counted as the code needs them. A name or number that does not fit ends in an error with the
 * caller's line.
 */
#include "song_state.h"

#include <algorithm>
#include <cstdlib>

#include "text.h"

void Expansion::Spend() {
    // Counts first, so with a limit of 4096 the 4097th token fails.
    if (++spent > limit) Fail(line, "the phrases expand to more than " + std::to_string(limit) + " tokens");
}

int SongState::InstrumentNumber(const std::string& name, int line) const {
    const auto found = instrumentIndex.find(name);
    if (found != instrumentIndex.end()) return found->second;
    // Names are tried first; after that "0A" means instrument 10, if there are that many.
    if (IsHexText(name) && name.size() == 2) {
        const int number = static_cast<int>(std::strtol(name.c_str(), nullptr, 16));
        if (number >= 1 && number <= static_cast<int>(song.instruments.size())) return number;
    }
    Fail(line, "undefined instrument '" + name + "'");
}

int SongState::Channel(const std::string& text, int line) const {
    return ParseInt(text, 1, song.channels, line, "channel") - 1;
}

std::vector<int> SongState::ChannelList(const std::string& text, int line) const {
    std::vector<int> channels;
    for (const std::string& part : SplitOn(text, ',')) {
        const int channel = Channel(part, line);
        if (std::find(channels.begin(), channels.end(), channel) != channels.end()) {
            Fail(line, "channel " + part + " is listed twice");
        }
        channels.push_back(channel);
    }
    return channels;
}

Cell& SongState::At(int row, int channel, int line) {
    Pattern& current = Current();
    if (row >= current.rows) {
        Fail(line, "writes past the end of pattern '" + current.name + "' (row " + std::to_string(row) + " of " +
                       std::to_string(current.rows) + ")");
    }
    // Rows lie one after another: with 8 channels, row 3 and channel 2 give 26. The channel is not
    // checked, so it must come from Channel.
    return current.cells[static_cast<std::size_t>(row * song.channels + channel)];
}
