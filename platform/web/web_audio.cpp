// The XM player for the page's Web Audio output, through the desktop's own tune player (libxmp with the
// program's settings, the fade at a stop or a switch). Where the browser runs audio worklets the tune is
// mixed there, off the page's thread, by a second instance of this very program in the worklet's scope, of
// which only the player below runs: the page sends it where the module lies (the same address in both
// instances), and it sends back the channels' levels as it plays them. Elsewhere the page mixes for an
// older processor node. Browsers start sound only after a gesture: until then nothing is mixed, so the
// tune in play starts from its beginning when the output opens.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/common/module_render.h"
#include "platform/web/web_page.h"
#include "platform/xm_player.h"

namespace {

// The most frames the output asks for at once.
constexpr int MaxFrames = 4096;

// Where the tune is mixed, once the output has opened.
enum class Mixer { None, Page, Worklet };

struct AudioState {
    Mixer mixer = Mixer::None;
    // The tune the program plays, or null: what the output plays when it opens.
    const std::uint8_t* module = nullptr;
    std::uint32_t size = 0;
    double gain = 1;
};

AudioState Audio;

// The player, made when it first mixes: the worklet's instance of the program runs no static constructor.
alignas(TunePlayer) unsigned char PlayerStorage[sizeof(TunePlayer)];
TunePlayer* Player = nullptr;

TunePlayer& OpenPlayer() {
    if (Player == nullptr) Player = new (PlayerStorage) TunePlayer;
    return *Player;
}

std::int16_t Mixed[2 * MaxFrames];
// The frames last mixed, left then right, as the output takes them.
float Channels[2 * MaxFrames];
XmChannelLevel Levels[XmMaxChannels];

// Of the mixing instance: plays the module at that address of its memory at that gain, or stops where it is
// null; false where libxmp cannot read it.
bool MixerPlay(const std::uint8_t* module, std::uint32_t size, double gain) {
    TunePlayer& player = OpenPlayer();
    player.Stop();
    if (module == nullptr || !player.Prepare(module, size, gain)) return false;
    player.Start();
    return true;
}

// Of the mixing instance: the next frames, left then right, frames apart; silence when nothing plays.
const float* MixerMix(int frames) {
    frames = std::clamp(frames, 0, MaxFrames);
    OpenPlayer().Mix(Mixed, frames);
    for (int i = 0; i < frames; ++i) {
        Channels[i] = Mixed[2 * i] / 32768.0f;
        Channels[frames + i] = Mixed[2 * i + 1] / 32768.0f;
    }
    return Channels;
}

// Of the mixing instance: how many channels sound, their figures in Levels.
int MixerLevels() { return OpenPlayer().ChannelLevels(Levels); }

const XmChannelLevel* MixerLevelTable() { return Levels; }

std::uintptr_t Entries[4];

}  // namespace

extern "C" {

// The rate the output must run at.
EMSCRIPTEN_KEEPALIVE int WebAudioRate() { return RenderRate; }

// The mixing functions as entries of the function table, which both instances share: the worklet calls them
// through it, as a build names its exports as it likes. Play, mix, levels, the levels' table.
EMSCRIPTEN_KEEPALIVE const std::uintptr_t* WebAudioEntries() {
    Entries[0] = reinterpret_cast<std::uintptr_t>(&MixerPlay);
    Entries[1] = reinterpret_cast<std::uintptr_t>(&MixerMix);
    Entries[2] = reinterpret_cast<std::uintptr_t>(&MixerLevels);
    Entries[3] = reinterpret_cast<std::uintptr_t>(&MixerLevelTable);
    return Entries;
}

// The output has opened, mixing in the worklet (1) or on the page (0): it starts with the tune in play.
EMSCRIPTEN_KEEPALIVE void WebAudioOpened(int inWorklet) {
    Audio.mixer = inWorklet != 0 ? Mixer::Worklet : Mixer::Page;
    if (Audio.mixer == Mixer::Worklet)
        WebSendTune(Audio.module, Audio.size, Audio.gain);
    else if (Audio.module != nullptr)
        MixerPlay(Audio.module, Audio.size, Audio.gain);
}

// For the processor node: the next frames, mixed on the page.
EMSCRIPTEN_KEEPALIVE const float* WebMixAudio(int frames) { return MixerMix(frames); }

}  // extern "C"

void* XmPlay(const std::uint8_t* module, std::uint32_t size, double gain) {
    XmStop();
    Audio.module = module;
    Audio.size = size;
    Audio.gain = gain;
    if (Audio.mixer == Mixer::Worklet) WebSendTune(module, size, gain);
    if (Audio.mixer == Mixer::Page && !MixerPlay(module, size, gain)) return nullptr;
    return &Audio;
}

void XmStop() {
    Audio.module = nullptr;
    Audio.size = 0;
    if (Audio.mixer == Mixer::Worklet) WebSendTune(nullptr, 0, 0);
    if (Audio.mixer == Mixer::Page) OpenPlayer().Stop();
}

int XmChannelLevels(XmChannelLevel* levels) {
    if (Audio.mixer == Mixer::Worklet) return WebHeardLevels(&levels->note, XmMaxChannels);
    if (Audio.mixer == Mixer::Page) return Player->ChannelLevels(levels);
    return 0;
}
