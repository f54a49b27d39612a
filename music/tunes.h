// The built-in tunes, the selected tune, the mute switch and the click rules of their tabs.
#pragma once

#include <cstdint>

#include "gfx/layout.h"

struct TuneEntry {
    const char* title;
    const char* composer;
    const std::uint8_t* module;  // a complete XM file
    std::uint32_t size;
    double gain;  // the factor its sound is scaled by, so that every tune plays equally loud
};

// Tunes 1..TuneCount; slot 0 is empty.
extern TuneEntry TuneTable[TuneCount + 1];
// The selected tune, 1..TuneCount; stays selected while the sound is off.
extern int CurrentTune;
// 0 sound on, 1 sound switched off.
extern int MuteState;
// Frames of pointer handling during which no mute or tune-tab click is taken, 0..15.
extern int TuneCooldown;
// The player refused the tune last started (no sound output, a module it cannot play): nothing is heard.
extern bool TuneUnheard;

// Each tune's module bytes, their count and its gain.
void FillTuneModules();
// Stops the music, then plays tune n when n is 1..TuneCount.
void PlayTune(int n);
void StopMusic();
// One click on the mute tab: off, or on again with the selected tune from its start.
void MuteClick();
// One click on the tab of tune 1..TuneCount: that tune, with the sound on; its own tab is ignored.
void TuneTabClick(int tab);
void TickTuneCooldown();
void ResetMusicState();
