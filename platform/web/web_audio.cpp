// The XM player for the page's Web Audio output, through the desktop's own tune player (libxmp with the
// program's settings, the fade at a stop or a switch). The output runs at the player's rate and asks for
// frames as it plays them. Browsers start sound only after a gesture: until then nothing is mixed, so
// the tune in play starts from its beginning when the output opens.
#include <emscripten.h>

#include <algorithm>

#include "platform/common/module_render.h"
#include "platform/xm_player.h"

namespace {

// The most frames the output asks for at once.
constexpr int MaxFrames = 4096;

TunePlayer Tunes;
std::int16_t Mixed[2 * MaxFrames];
// The frames last mixed, left then right, as the output takes them.
float Channels[2 * MaxFrames];

}  // namespace

extern "C" {

// The rate the output must run at.
EMSCRIPTEN_KEEPALIVE int WebAudioRate() { return RenderRate; }

// The next frames for the output, left then right, frames apart; silence when nothing plays.
EMSCRIPTEN_KEEPALIVE const float* WebMixAudio(int frames) {
    frames = std::clamp(frames, 0, MaxFrames);
    Tunes.Mix(Mixed, frames);
    for (int i = 0; i < frames; ++i) {
        Channels[i] = Mixed[2 * i] / 32768.0f;
        Channels[frames + i] = Mixed[2 * i + 1] / 32768.0f;
    }
    return Channels;
}

}  // extern "C"

void* XmPlay(const std::uint8_t* module, std::uint32_t size, double gain) {
    XmStop();
    if (!Tunes.Prepare(module, size, gain)) return nullptr;
    Tunes.Start();
    return &Tunes;
}

void XmStop() { Tunes.Stop(); }

int XmChannelLevels(XmChannelLevel* levels) { return Tunes.ChannelLevels(levels); }
