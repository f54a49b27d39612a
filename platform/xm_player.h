// The XM module player: plays a module held in memory in a loop on its own audio thread.
#pragma once

#include <cstdint>

// Stops what plays, then plays the module from its beginning, looping at its restart position, until
// stopped or replaced, its sound scaled by `gain`. The bytes must stay in place while it plays. Returns null
// when the module cannot be played (no audio output, not a module); the program then stays silent.
void* XmPlay(const std::uint8_t* module, std::uint32_t size, double gain);
// Ends playback at once; harmless when nothing plays.
void XmStop();

// What one channel of the tune heard now sounds: its note, 1 (C-0) to 120, or 0 where it plays none, and its
// volume, 0 to XmFullVolume, with its envelope and fades applied.
struct XmChannelLevel {
    int note;
    int volume;
};
// An XM module has at most this many channels.
constexpr int XmMaxChannels = 32;
constexpr int XmFullVolume = 64;
// Fills levels with the channels of the tune heard now, at most XmMaxChannels, and returns how many there
// are; 0 while nothing sounds. Cheap: the figures of the last mixed tick, copied.
int XmChannelLevels(XmChannelLevel* levels);
