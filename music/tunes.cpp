#include "music/tunes.h"

#include <iterator>

#include "music/embedded_tunes.h"
#include "platform/xm_player.h"

TuneEntry TuneTable[TuneCount + 1] = {};
int CurrentTune = 1;
int MuteState = 0;
int TuneCooldown = 0;
bool TuneUnheard = false;

namespace {
constexpr int ClickCooldown = 15;
}  // namespace

void FillTuneModules() {
    const unsigned char* const modules[] = {nullptr, Tune1Xm, Tune2Xm, Tune3Xm, Tune4Xm};
    const std::size_t sizes[] = {0, Tune1XmSize, Tune2XmSize, Tune3XmSize, Tune4XmSize};
    static_assert(std::size(modules) == TuneCount + 1 && std::size(sizes) == TuneCount + 1, "a module per tune");
    for (int n = 1; n <= TuneCount; ++n) {
        TuneTable[n].module = modules[n];
        TuneTable[n].size = static_cast<std::uint32_t>(sizes[n]);
        TuneTable[n].gain = TuneGainTable[n];
    }
}

void PlayTune(int n) {
    XmStop();
    TuneUnheard =
        n >= 1 && n <= TuneCount && XmPlay(TuneTable[n].module, TuneTable[n].size, TuneTable[n].gain) == nullptr;
}

void StopMusic() { XmStop(); }

void MuteClick() {
    if (TuneCooldown > 0) return;
    ++MuteState;
    if (MuteState == 1) {
        StopMusic();
    } else {
        PlayTune(CurrentTune);
    }
    TuneCooldown = ClickCooldown;
    if (MuteState > 1) MuteState = 0;
}

void TuneTabClick(int tab) {
    if (tab == CurrentTune || TuneCooldown > 0) return;
    CurrentTune = tab;
    TuneCooldown = ClickCooldown;
    MuteState = 0;
    PlayTune(tab);
}

void TickTuneCooldown() {
    if (TuneCooldown > 0) --TuneCooldown;
    if (TuneCooldown < 0) TuneCooldown = 0;
}

void ResetMusicState() {
    for (TuneEntry& entry : TuneTable) entry = {};
    CurrentTune = 1;
    MuteState = 0;
    TuneCooldown = 0;
    TuneUnheard = false;
}
