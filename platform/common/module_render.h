// The program's module renderer: libxmp with the settings the program plays with (44.1 kHz, 16-bit stereo,
// spline interpolation, libxmp's own stereo mix), and the tune player that fades one tune out before the
// next starts. The audio callback, the module tests and the listening tool all mix through it, so what is
// measured is what is heard. No libxmp header here: code outside platform/sdl/ may include this one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/xm_player.h"

constexpr int RenderRate = 44100;
// The ramp, 8 ms, over which the sound fades when it stops or gives way to another tune.
constexpr int FadeFrames = RenderRate * 8 / 1000;

struct RenderPosition {
    int order = 0;
    int orders = 0;
    int pattern = 0;
    int row = 0;
    int loops = 0;  // passes through the order list completed
    int bpm = 0;
    int milliseconds = 0;
    int totalMilliseconds = 0;  // one pass, as libxmp estimates it
};

struct DecodedSample {
    int id = 0;  // the number a channel plays it by
    bool sixteenBit = false;
    std::vector<int> points;
};

// What one channel plays in the tick just rendered.
struct ChannelState {
    int note = -1;         // semitones from C-0, or -1 when none; after a glide, the note glided to
    int instrument = -1;   // from 0
    int sample = -1;       // DecodedSample::id
    int volume = 0;        // 0..64, the envelope, fade and volumes applied
    long position = 0;     // in the sample's points
    bool newNote = false;  // the row just started gives the channel a note: struck, or glided to
};

// What libxmp read of a module.
struct ModuleFacts {
    std::string title;
    int orders = 0;
    int restart = 0;
    int channels = 0;
    int patterns = 0;
    std::vector<std::vector<DecodedSample>> samples;  // of each instrument
    std::vector<std::string> instrumentNames;         // each with its samples' names after it
};

// One module at a time, from its first row, looping at its restart position.
class ModuleRender {
public:
    ModuleRender();
    ~ModuleRender();
    ModuleRender(const ModuleRender&) = delete;
    ModuleRender& operator=(const ModuleRender&) = delete;

    // Loads a module and readies it to play from its first row at rate frames a second; false when libxmp
    // cannot read it. The bytes are not needed afterwards.
    bool Load(const std::uint8_t* module, std::size_t size, int rate = RenderRate);
    bool Loaded() const;
    // The next frames, left and right interleaved; silence when nothing is loaded.
    void Mix(std::int16_t* stereo, int frames);
    // The next tick on its own, for measuring a pass exactly: its frames, valid until the next call.
    int NextTick(const std::int16_t*& stereo);
    RenderPosition Position() const;
    ModuleFacts Facts() const;
    // Each channel in the tick NextTick rendered last.
    std::vector<ChannelState> Channels() const;
    // A muted channel plays on, unheard.
    void Mute(int channel, bool muted);
    // A factor every frame is scaled by, from the next frame on; 1 by default.
    void SetGain(double gain);
    // The channels as the last mixed tick left them, volumes scaled by gain (0..1); how many, 0 when none is
    // loaded.
    int ChannelLevels(XmChannelLevel* levels, double gain = 1.0) const;

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// Plays one tune at a time. A stop fades the sound out over FadeFrames; a tune started meanwhile begins
// from its first row when the fade is over. Prepare runs on the caller's thread while the audio thread
// may be mixing; Stop, Start, Mix and Position must not run at the same time as each other.
class TunePlayer {
public:
    // Loads the tune a following Start plays at `gain`, into the render that is not sounding; call after Stop.
    bool Prepare(const std::uint8_t* module, std::size_t size, double gain);
    void Stop();
    void Start();
    void Mix(std::int16_t* stereo, int frames);
    // Of the tune heard now; false when nothing sounds.
    bool Position(RenderPosition& position) const;
    // The channels of the tune heard now, quieter as it fades; 0 when nothing sounds.
    int ChannelLevels(XmChannelLevel* levels) const;

private:
    ModuleRender renders_[2];
    // The render heard now, or -1; Prepare reads it while the audio thread may end a fade.
    std::atomic<int> sounding_{-1};
    int fadeLeft_ = -1;  // frames of its fade still to play, or -1 while it plays on
    int next_ = -1;      // the render that starts when the fade is over, or -1
    int prepared_ = -1;
};
