// What the player sounds, made visible: the level meter beside the tune tabs, the speaker's waves or its cross
// on the mute tab, and a flat line in the status window while the sound is off.
#pragma once

#include "gfx/layout.h"
#include "platform/xm_player.h"

// Levels are counted in sixteenths of a segment, 0..MeterSegmentCount * MeterSteps.
constexpr int MeterSteps = 16;
// Each bar's level and the peak it last reached, which it holds for MeterHoldTable frames before it falls.
extern int MeterLevelTable[MeterBarCount];
extern int MeterPeakTable[MeterBarCount];
extern int MeterHoldTable[MeterBarCount];

// The note of the first bar, F#-2; each bar stands a semitone above the last.
constexpr int MeterLowestNote = 31;

// What the channels ask of each bar: a channel lights its note's bar in whole segments to its volume, the
// bars either side less and its overtones fainter, the way a spectrum shows a tone.
void MeterTargets(const XmChannelLevel* channels, int count, int (&target)[MeterBarCount]);
// A frame of the meter: a bar rises at once to its target and falls a segment every four frames; its peak
// waits MeterPeakHold frames, then falls at half that speed.
constexpr int MeterFallPerFrame = MeterSteps / 4;
constexpr int MeterPeakFallPerFrame = MeterSteps / 8;
constexpr int MeterPeakHold = 24;
void StepMeter(const int (&target)[MeterBarCount]);
// Steps the meter to what the player sounds now and draws its lit segments and peaks over the unlit strip.
void DrawLevelMeter();
// The waves while the sound is on, the cross while it is off, beside the speaker the background paints.
void DrawSpeakerSign();
// While the sound is off, a flat line across the two lines the composer leaves free.
void DrawSilence();
void ResetMeterState();
