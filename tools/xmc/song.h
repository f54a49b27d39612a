// The song model: what a song source states, checked, before any sample is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/input_file.h"

constexpr int MaxNote = 95;
// The XM note byte of a key-off.
constexpr int KeyOff = 97;

// The speeds (ticks a row) and tempos a module may start at: players take no others.
constexpr int MinSpeed = 1;
constexpr int MaxSpeed = 31;
constexpr int MinBpm = 32;
constexpr int MaxBpm = 255;

// The FastTracker 2 effects the reader writes of itself, by their numbers. No effect is stored as an
// arpeggio of 00, which does nothing.
constexpr int ArpeggioEffect = 0x0;
constexpr int TonePortamentoEffect = 0x3;
constexpr int VibratoEffect = 0x4;
constexpr int VibratoVolumeSlideEffect = 0x6;
constexpr int SetPanningEffect = 0x8;
constexpr int VolumeSlideEffect = 0xA;
constexpr int SetVolumeEffect = 0xC;
constexpr int ExtendedEffect = 0xE;  // its parameter's high digit names the effect: C is a note cut
constexpr int KeyOffEffect = 0x14;
// The fadeout an instrument whose envelope has no sustain point takes unless it sets one: gone in 16 ticks.
constexpr int ReleaseFade = 4095;
// A tone portamento that reaches any note within a tick: a held voice changing its tone without a new strike.
constexpr int GlideParam = 0xFF;

// What one build may take. A source that asks for more is an error with its line, before the work is done.
struct Limits {
    // The largest module built from a song: headers, patterns and sample data.
    std::size_t moduleBytes = 1 << 20;
    // The largest module made in a tracker, whose samples are recorded rather than made: what xmc reads.
    std::size_t trackerModuleBytes = ModuleBound.bytes;
    // Synthesis work over the whole song, in sample steps: every sample made, times the partials (voices,
    // harmonics, operators) that go into it.
    std::uint64_t synthesisSteps = std::uint64_t{1} << 27;
    // The tokens a single command may expand to through its phrases.
    std::size_t expandedTokens = 4096;
};

struct Cell {
    int note = 0;  // XM note byte: 1..96, KeyOff, or 0 for none
    int instrument = 0;
    int volume = -1;  // 0..64, or -1 for none
    int effect = -1;  // -1 for none
    int param = 0;
    // A held pad voice's strike on a pattern's first row: tied over instead where every pattern before it in
    // the order ends with the same instrument sounding on the channel.
    bool tie = false;
};

// A chord a chord command sounds over some rows, as its name was written and as pitch classes.
struct ChordSpan {
    int row = 0;
    int rows = 0;
    int channel = 0;  // the command's first
    std::string name;
    std::vector<int> tones;  // 0..11 from C, the bass among them
};

struct Pattern {
    std::string name;
    int line = 0;
    int rows = 0;
    bool breakdown = false;   // a break or breakdown, which the section after it outsounds
    std::vector<Cell> cells;  // row * channels + channel
    // The pattern's harmony: the chords every chord command sounds, each command's last over its rows.
    std::vector<ChordSpan> chords;
    // The channels a held pad plays on, and the rows where its chords rest.
    std::vector<int> bedChannels;
    std::vector<ChordSpan> bedRests;
};

struct Envelope {
    std::vector<std::pair<int, int>> points;  // tick, level 0..64
    int sustain = -1;
    int loopStart = -1;
    int loopEnd = -1;
};

// A parameter as written, and the number or list it reads as.
struct ParamValue {
    std::string text;
    double number = 0.0;
    std::vector<double> list;
};

// An instrument as its line states it: a synthesis type with checked parameters, and the XM instrument
// settings around the sample.
struct Instrument {
    std::string name;
    std::string type;
    int line = 0;
    std::uint32_t seed = 0;
    std::map<std::string, ParamValue> params;  // only those written; the rest take their defaults
    bool sixteenBit = true;
    int loop = -1;  // -1 as the type makes it, 0 none, 1 forward, 2 pingpong
    int volume = 64;
    int panning = 128;
    int fadeout = 0;
    Envelope envelope;
    int vibratoType = 0;
    int vibratoSweep = 0;
    int vibratoDepth = 0;
    int vibratoRate = 0;

    bool Has(const std::string& key) const { return params.count(key) != 0; }
    // A voice meant to hold: its notes may sound past a section's end and for longer than two bars.
    bool Drone() const { return Word("drone") == "yes"; }
    // Its sample loops, so a note sounds until it is released (without, it ends by itself).
    bool Holds() const;
    // The value written, or the parameter's default for this type.
    double Number(const std::string& key) const;
    std::vector<double> List(const std::string& key) const;
    std::string Word(const std::string& key) const;
};

struct Song {
    std::string title;
    std::string composer;
    int speed = 6;
    int bpm = 125;
    int channels = 0;
    double gainDb = 0.0;
    int restart = 0;
    std::vector<Instrument> instruments;  // numbered from 1 in the module
    std::vector<Pattern> patterns;
    std::vector<int> order;  // pattern indices
};
