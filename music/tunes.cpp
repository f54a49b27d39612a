/*
 * Starts and stops the module player for the selected tune and limits how often clicks may do so.
 * Both click handlers share one cooldown, so a click taken by either blocks both until
 * TickTuneCooldown has counted it down. FillTuneModules must run before PlayTune, which reads the
 * table it fills.
 */
#include "music/tunes.h"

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
    for (int n = 1; n <= TuneCount; ++n) {
        TuneTable[n].module = EmbeddedTuneTable[n].bytes;
        TuneTable[n].size = static_cast<std::uint32_t>(*EmbeddedTuneTable[n].size);
        TuneTable[n].gain = TuneGainTable[n];
    }
}

void PlayTune(int n) {
    XmStop();
    // An n outside 1..TuneCount leaves TuneUnheard false, as the && ends before XmPlay.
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
    // Switching on took MuteState from 1 to 2; this wraps it to 0.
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
