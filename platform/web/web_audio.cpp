// The XM player on libxmp, mixing for the page's Web Audio output at the output's own rate, with the
// desktop's player settings. Browsers start sound only after a gesture: until then a module is loaded but
// not played, and it starts from its beginning when the output opens.
#include <emscripten.h>
#include <xmp.h>

#include <algorithm>

#include "platform/web/web_page.h"
#include "platform/xm_player.h"

namespace {

// The most frames the output asks for at once.
constexpr int MaxFrames = 4096;
// What a change of tune or a stop puts in the output's queue at once, so it is heard at once.
constexpr int ReplaceFrames = 1024;

struct PlayerState {
    xmp_context context = nullptr;
    bool loaded = false;
    bool playing = false;
    int rate = 0;  // the output's, once it runs
};

PlayerState Player;
std::int16_t Mixed[2 * MaxFrames];
// The frames last mixed, left then right, as the output takes them.
float Channels[2 * MaxFrames];

bool StartPlayer() {
    if (xmp_start_player(Player.context, Player.rate, 0) != 0) return false;
    xmp_set_player(Player.context, XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
    Player.playing = true;
    return true;
}

void Mix(int frames) {
    if (!Player.playing ||
        xmp_play_buffer(Player.context, Mixed, frames * 2 * static_cast<int>(sizeof(std::int16_t)), 0) != 0)
        std::fill(Mixed, Mixed + 2 * frames, std::int16_t{0});
    for (int i = 0; i < frames; ++i) {
        Channels[i] = Mixed[2 * i] / 32768.0f;
        Channels[frames + i] = Mixed[2 * i + 1] / 32768.0f;
    }
}

// What the output hears from now on.
void ReplaceQueuedSound() {
    if (Player.rate == 0) return;
    Mix(ReplaceFrames);
    WebReplaceAudio(Channels, ReplaceFrames);
}

}  // namespace

extern "C" {

// The output runs at rate: the tune in play starts from its beginning.
EMSCRIPTEN_KEEPALIVE void WebStartAudio(int rate) {
    if (Player.playing) xmp_end_player(Player.context);
    Player.playing = false;
    Player.rate = rate;
    if (Player.loaded && !StartPlayer()) {
        xmp_release_module(Player.context);
        Player.loaded = false;
    }
}

// The next frames for the output, left then right, frames apart; silence when nothing plays.
EMSCRIPTEN_KEEPALIVE const float* WebMixAudio(int frames) {
    Mix(std::clamp(frames, 0, MaxFrames));
    return Channels;
}

}  // extern "C"

void* XmPlay(const std::uint8_t* module, std::uint32_t size) {
    XmStop();
    if (Player.context == nullptr) Player.context = xmp_create_context();
    if (Player.context == nullptr) return nullptr;
    // libxmp reads the bytes while it loads and keeps its own copy of what it plays.
    Player.loaded = xmp_load_module_from_memory(Player.context, module, static_cast<long>(size)) == 0;
    if (Player.loaded && Player.rate != 0 && !StartPlayer()) {
        xmp_release_module(Player.context);
        Player.loaded = false;
    }
    ReplaceQueuedSound();
    return Player.loaded ? Player.context : nullptr;
}

void XmStop() {
    if (Player.playing) xmp_end_player(Player.context);
    if (Player.loaded) xmp_release_module(Player.context);
    const bool sounded = Player.playing;
    Player.playing = Player.loaded = false;
    if (sounded) ReplaceQueuedSound();
}
