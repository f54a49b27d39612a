// Reading an XM module back: the check a hand-made module passes before it is built in, and what the module
// tests read of every tune.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "song.h"

struct XmSample {
    std::string name;
    bool sixteenBit = false;
    int loopType = 0;           // 0 none, 1 forward, 2 pingpong
    std::size_t loopStart = 0;  // in sample points
    std::size_t loopLength = 0;
    int volume = 64;
    int fineTune = 0;  // -128..127, 1/128 semitone
    int panning = 128;
    int relativeNote = 0;
    std::vector<int> data;  // decoded points, -32768..32767 or -128..127
};

struct XmInstrument {
    std::string name;
    std::array<int, 96> keymap{};  // sample of each note
    Envelope volumeEnvelope;       // points only when the envelope is on
    int fadeout = 0;
    std::vector<XmSample> samples;
};

struct XmPattern {
    int rows = 0;
    std::vector<Cell> cells;        // row * channels + channel; effect 0 with param 0 reads as none
    std::vector<int> volumeColumn;  // the volume column's byte in each cell: a volume or a small effect
};

struct XmModule {
    std::string title;
    int orders = 0;
    int restart = 0;
    int channels = 0;
    bool linearFrequencies = false;
    int speed = 0;
    int bpm = 0;
    std::vector<int> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// Reads a module of format version 1.04, the one trackers write; throws SongError (line 0, the message
// naming the byte offset) on the first fault. What follows the last sample (a tracker's own extensions) is
// left unread.
XmModule ReadXm(const std::vector<std::uint8_t>& bytes);
