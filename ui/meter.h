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

// The note of the first bar, C-2; the bars climb three semitones to two, so the width spans the five octaves
// the tunes play in, low on the left as on a keyboard.
constexpr int MeterLowestNote = 25;
constexpr int MeterBarOfNote(int note) { return (note - MeterLowestNote) * 2 / 3; }

// What the channels ask of each bar: a channel lights its note's bar in whole segments to its volume, the
// bars either side less and its overtones fainter, the way a spectrum shows a tone.
void MeterTargets(const XmChannelLevel* channels, int count, int (&target)[MeterBarCount]);
// A frame of the meter: a bar rises at once to its target and falls a segment every four frames; its peak
// waits MeterPeakHold frames, then falls at half that speed.
constexpr int MeterFallPerFrame = MeterSteps / 4;
constexpr int MeterPeakFallPerFrame = MeterSteps / 8;
constexpr int MeterPeakHold = 24;
void StepMeter(const int (&target)[MeterBarCount]);
// Steps the meter to what the player sounds now and draws its lit segments and peaks over the unlit strip;
// while the sound is off, the word MUTE in its segments instead.
void DrawLevelMeter();
// The segments that spell MUTE: a row of MeterBarCount characters for each segment, the highest first.
extern const char MutedWordTable[MeterSegmentCount][MeterBarCount + 1];
// The waves while the sound is on, the cross while it is off, beside the speaker the background paints.
void DrawSpeakerSign();
// While the sound is off, a flat line across the two lines the composer leaves free.
void DrawSilence();
void ResetMeterState();
