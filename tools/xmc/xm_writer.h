// The XM writer: a song and its samples as a FastTracker 2 module, version 1.04, linear frequencies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "song.h"
#include "synth.h"

// The module header, with the order table, up to the first pattern.
constexpr std::size_t XmHeaderBytes = 336;
constexpr std::size_t PatternHeaderBytes = 9;

// An instrument's header and sample headers, without the sample data.
std::size_t InstrumentHeaderBytes(const Instrument& inst);
// One pattern's rows as XM packs them.
std::vector<std::uint8_t> PackPattern(const Pattern& pattern);
// sounds[i] are the samples of song.instruments[i].
std::vector<std::uint8_t> WriteXm(const Song& song, const std::vector<InstrumentSound>& sounds);
