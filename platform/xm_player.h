// The XM module player: plays a module held in memory in a loop on its own audio thread.
#pragma once

#include <cstdint>

// Stops what plays, then plays the module from its beginning, looping at its restart position, until
// stopped or replaced, its sound scaled by `gain`. The bytes must stay in place while it plays. Returns null
// when the module cannot be played (no audio output, not a module); the program then stays silent.
void* XmPlay(const std::uint8_t* module, std::uint32_t size, double gain);
// Ends playback at once; harmless when nothing plays.
void XmStop();
