// The XM player on libxmp, mixing into an SDL audio device from the device's own thread through the
// program's tune player, which fades one tune out before the next begins.
#include "platform/sdl/xmp_player.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/common/module_render.h"
#include "platform/sdl/sound_environment.h"
#include "platform/xm_player.h"

namespace {

struct PlayerState {
    SDL_AudioDeviceID device = 0;
    // Made once and never freed: the audio thread may mix until the process ends.
    TunePlayer* tunes = nullptr;
};

PlayerState Player;

// Runs on the audio thread; the main thread changes what plays only while it holds the device's lock.
void MixAudio(void*, Uint8* stream, int length) {
    Player.tunes->Mix(reinterpret_cast<std::int16_t*>(stream), length / static_cast<int>(2 * sizeof(std::int16_t)));
}

// The audio thread is stopped before the process ends, not killed in the middle of a mix: under Wine a
// thread killed at exit could bring the whole process down with it.
void CloseOutput() {
    if (Player.device != 0) SDL_CloseAudioDevice(Player.device);
    Player.device = 0;
}

// Opens the output once; where there is none, every later XmPlay tries again.
bool OpenOutput() {
    if (Player.device != 0) return true;
    PrepareSoundEnvironment();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Player.tunes == nullptr) Player.tunes = new TunePlayer;
    SDL_AudioSpec wanted{};
    wanted.freq = RenderRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = MixAudio;
    Player.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (Player.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    static_cast<void>(std::atexit(CloseOutput));
    SDL_PauseAudioDevice(Player.device, 0);
    return true;
}

}  // namespace

void* XmPlay(const std::uint8_t* module, std::uint32_t size, double gain) {
    XmStop();
    if (!OpenOutput() || !Player.tunes->Prepare(module, size, gain)) return nullptr;
    SDL_LockAudioDevice(Player.device);
    Player.tunes->Start();
    SDL_UnlockAudioDevice(Player.device);
    return Player.tunes;
}

void XmStop() {
    if (Player.device == 0) return;
    SDL_LockAudioDevice(Player.device);
    Player.tunes->Stop();
    SDL_UnlockAudioDevice(Player.device);
}

bool XmPosition(RenderPosition& position) {
    if (Player.device == 0) return false;
    SDL_LockAudioDevice(Player.device);
    const bool sounding = Player.tunes->Position(position);
    SDL_UnlockAudioDevice(Player.device);
    return sounding;
}

int XmChannelLevels(XmChannelLevel* levels) {
    if (Player.device == 0) return 0;
    SDL_LockAudioDevice(Player.device);
    const int channels = Player.tunes->ChannelLevels(levels);
    SDL_UnlockAudioDevice(Player.device);
    return channels;
}
