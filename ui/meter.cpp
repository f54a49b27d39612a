#include "ui/meter.h"

#include <algorithm>
#include <iterator>

#include "gfx/font.h"
#include "gfx/screen.h"
#include "music/tunes.h"
#include "platform/xm_player.h"

int MeterLevelTable[MeterBarCount] = {};
int MeterPeakTable[MeterBarCount] = {};
int MeterHoldTable[MeterBarCount] = {};

const char MutedWordTable[MeterSegmentCount][MeterBarCount + 1] = {
    "............#...#.#.#.###.###............",
    "............##.##.#.#..#..##.............",
    "............#.#.#.#.#..#..#..............",
    "............#...#.###..#..###............",
};

namespace {

// How far a tone spreads to the bars beside it, each bar losing a third of the level.
constexpr int MeterSpread = 2;
// A tone sounds its overtones too: the octave, the twelfth and the double octave, each fainter.
constexpr int OvertoneCount = 4;
constexpr int OvertoneTable[OvertoneCount][2] = {{0, 1}, {12, 2}, {19, 3}, {24, 4}};
constexpr int MeterFullLevel = MeterSegmentCount * MeterSteps;

// The speaker's waves and its cross: '1' the inner wave, '2' the outer, 'x' the cross; columns from the body's
// right, rows as the body's.
constexpr int SignWidth = SpeakerWidth - SpeakerBodyWidth;
constexpr char WavesTable[SpeakerHeight][SignWidth + 1] = {"....1..2..", ".....1..2.", "..1..1..2.",
                                                           "...1..1..2", "...1..1..2", "...1..1..2",
                                                           "..1..1..2.", ".....1..2.", "....1..2.."};
constexpr char CrossTable[SpeakerHeight][SignWidth + 1] = {"..........", "..xx...xx.", "...xx.xx..",
                                                           "....xxx...", "....xxx...", "....xxx...",
                                                           "...xx.xx..", "..xx...xx.", ".........."};
// Light on the black key: ice and cyan waves, a pale rose cross that stays bright under the tab's warm glow.
constexpr std::uint32_t InnerWaveRgb = 0xB2F2FF;
constexpr std::uint32_t OuterWaveRgb = 0x34CCF6;
constexpr std::uint32_t CrossRgb = 0xFFBEC8;

// The status window's width in characters, and the box line's code.
constexpr int StatusColumns = (StatusRight - StatusLeft + 1) / GlyphWidth;
constexpr char BoxLine = '\xC4';

void FillSegment(int bar, int segment, int rows, std::uint32_t rgb) {
    const int x = MeterBarLeft + bar * MeterBarPitch;
    const int foot = MeterFootY - segment * MeterSegmentPitch;
    for (int y = foot - rows + 1; y <= foot; ++y)
        std::fill(FrameBuffer + x + y * ScreenWidth, FrameBuffer + x + MeterBarWidth + y * ScreenWidth, rgb);
}

void DrawSign(const char (&sign)[SpeakerHeight][SignWidth + 1]) {
    for (int y = 0; y < SpeakerHeight; ++y)
        for (int x = 0; x < SignWidth; ++x) {
            const char c = sign[y][x];
            if (c == '.') continue;
            FrameBuffer[SpeakerX + SpeakerBodyWidth + x + (SpeakerY + y) * ScreenWidth] =
                c == '1' ? InnerWaveRgb : (c == '2' ? OuterWaveRgb : CrossRgb);
        }
}

}  // namespace

void MeterTargets(const XmChannelLevel* channels, int count, int (&target)[MeterBarCount]) {
    std::fill(std::begin(target), std::end(target), 0);
    for (int i = 0; i < count; ++i) {
        if (channels[i].note == 0 || channels[i].volume <= 0) continue;
        // Whole segments on the square root of the volume, the way the ear hears loudness, so that quiet parts
        // still move it and the quietest tone lights one.
        int segments = 0;
        while (segments * segments * XmFullVolume < channels[i].volume * MeterSegmentCount * MeterSegmentCount)
            ++segments;
        const int level = std::min(segments, MeterSegmentCount) * MeterSteps;
        for (const auto& [interval, fainter] : OvertoneTable) {
            // A fundamental beyond the strip stands at its end; an overtone beyond it is not seen.
            const int place = MeterBarOfNote(channels[i].note + interval);
            if (interval > 0 && place >= MeterBarCount) continue;
            const int bar = std::clamp(place, 0, MeterBarCount - 1);
            for (int d = -MeterSpread; d <= MeterSpread; ++d) {
                const int at = bar + d;
                if (at < 0 || at >= MeterBarCount) continue;
                const int spread = d < 0 ? -d : d;
                target[at] = std::max(target[at], level * (MeterSpread + 1 - spread) / (MeterSpread + 1) / fainter);
            }
        }
    }
}

void StepMeter(const int (&target)[MeterBarCount]) {
    for (int bar = 0; bar < MeterBarCount; ++bar) {
        int& level = MeterLevelTable[bar];
        int& peak = MeterPeakTable[bar];
        int& hold = MeterHoldTable[bar];
        level = std::clamp(std::max(target[bar], level - MeterFallPerFrame), 0, MeterFullLevel);
        if (level >= peak) {
            peak = level;
            hold = MeterPeakHold;
        } else if (hold > 0) {
            --hold;
        } else {
            peak = std::max(level, peak - MeterPeakFallPerFrame);
        }
    }
}

void DrawLevelMeter() {
    XmChannelLevel channels[XmMaxChannels];
    int target[MeterBarCount];
    MeterTargets(channels, XmChannelLevels(channels), target);
    StepMeter(target);
    if (MuteState == 1) {
        for (int k = 0; k < MeterSegmentCount; ++k)
            for (int bar = 0; bar < MeterBarCount; ++bar)
                if (MutedWordTable[MeterSegmentCount - 1 - k][bar] == '#')
                    FillSegment(bar, k, MeterSegmentHeight, MeterMutedRgb);
        return;
    }
    for (int bar = 0; bar < MeterBarCount; ++bar) {
        const int lit = MeterLevelTable[bar] / MeterSteps;
        for (int k = 0; k < lit; ++k) FillSegment(bar, k, MeterSegmentHeight, MeterSegmentRgbTable[k]);
        const int top = MeterPeakTable[bar] / MeterSteps;
        if (top > lit) FillSegment(bar, top - 1, 1, MeterSegmentRgbTable[MeterSegmentCount - 1]);
    }
}

void DrawSpeakerSign() { DrawSign(MuteState == 1 ? CrossTable : WavesTable); }

void DrawSilence() {
    if (MuteState != 1) return;
    char line[StatusColumns + 1];
    std::fill(line, line + StatusColumns, BoxLine);
    line[StatusColumns] = '\0';
    const int y = (StatusLineRowTable[4] + StatusLineRowTable[5]) / 2;
    DrawText(StatusLeft, y, line, StatusLeft, StatusRight, StatusTop, StatusBottom, StatusValueTint);
}

void ResetMeterState() {
    std::fill(std::begin(MeterLevelTable), std::end(MeterLevelTable), 0);
    std::fill(std::begin(MeterPeakTable), std::end(MeterPeakTable), 0);
    std::fill(std::begin(MeterHoldTable), std::end(MeterHoldTable), 0);
}
