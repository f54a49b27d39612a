// The XM player on libxmp, mixing into an SDL audio device from the device's own thread.
#include <SDL.h>
#include <xmp.h>

#include <cstring>

#include "platform/xm_player.h"

namespace {

constexpr int OutputRate = 44100;

struct PlayerState {
    SDL_AudioDeviceID device = 0;
    xmp_context context = nullptr;
    bool playing = false;
};

PlayerState Player;

// Runs on the audio thread; the main thread changes the module only while it holds the device's lock.
void MixAudio(void*, Uint8* stream, int length) {
    if (!Player.playing || xmp_play_buffer(Player.context, stream, length, 0) != 0)
        std::memset(stream, 0, static_cast<std::size_t>(length));
}

// Opens the output once; where there is none, every later XmPlay tries again.
bool OpenOutput() {
    if (Player.device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = OutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = MixAudio;
    Player.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (Player.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Player.context == nullptr) Player.context = xmp_create_context();
    SDL_PauseAudioDevice(Player.device, 0);
    return true;
}

}  // namespace

void* XmPlay(const std::uint8_t* module, std::uint32_t size) {
    XmStop();
    if (!OpenOutput() || Player.context == nullptr) return nullptr;
    SDL_LockAudioDevice(Player.device);
    // libxmp reads the bytes while it loads and keeps its own copy of what it plays.
    const bool loaded = xmp_load_module_from_memory(Player.context, module, static_cast<long>(size)) == 0;
    if (loaded && xmp_start_player(Player.context, OutputRate, 0) == 0) {
        xmp_set_player(Player.context, XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
        Player.playing = true;
    } else if (loaded) {
        xmp_release_module(Player.context);
    }
    SDL_UnlockAudioDevice(Player.device);
    return Player.playing ? Player.context : nullptr;
}

void XmStop() {
    if (Player.device == 0) return;
    SDL_LockAudioDevice(Player.device);
    if (Player.playing) {
        xmp_end_player(Player.context);
        xmp_release_module(Player.context);
        Player.playing = false;
    }
    SDL_UnlockAudioDevice(Player.device);
}
