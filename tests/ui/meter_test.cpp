// The level meter, the speaker's sign and the silence line: what the player sounds, made visible.
#include "ui/meter.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <vector>

#include "gfx/blend.h"
#include "gfx/screen.h"
#include "music/embedded_tunes.h"
#include "music/tunes.h"
#include "support/contrast.h"
#include "support/program_state.h"
#include "ui/status.h"

namespace {

// Checks the meter in three stages: the level that notes and volumes ask of each bar, the way
// levels and peaks move from frame to frame, and the pixels that result. The first stage goes
// through TargetsOf, and the later ones work on the program's shared level and peak tables,
// MuteState and FrameBuffer. The drawing tests decode the background first and restore it before
// drawing, so a pixel that differs from BackgroundImage is one the drawing put there. Full is a
// bar with its whole height lit, counted in steps of which a segment has MeterSteps.
constexpr int Full = MeterSegmentCount * MeterSteps;

std::vector<int> TargetsOf(const std::vector<XmChannelLevel>& channels) {
    // Left uninitialised on purpose of the check: MeterTargets has to write every bar, zeros too,
    // for the expected silence to come out.
    int target[MeterBarCount];
    MeterTargets(channels.data(), static_cast<int>(channels.size()), target);
    return {std::begin(target), std::end(target)};
}

// A bar and its level, and what the bars beside it take of it.
TEST(MeterTargets, AToneLightsItsBarFullyAndItsNeighboursAndOvertonesLess) {
    const int note = MeterLowestNote + 30;
    // Thirty semitones at two bars to three make bar 20, far enough in that the neighbours and the
    // overtones' bars, 28 for the octave and 36 for two octaves, still lie on the strip.
    ASSERT_EQ(MeterBarOfNote(note), 20);
    const std::vector<int> target = TargetsOf({{note, XmFullVolume}});
    // The notes 12, 19 and 24 semitones up are the second, third and fourth harmonics, and they
    // get a half, a third and a quarter of the level. Bars three away from the tone must stay
    // dark, which bounds its spread to two on either side.
    const struct {
        int bar;
        int level;
    } expected[] = {{20, Full},
                    {19, Full * 2 / 3},
                    {21, Full * 2 / 3},
                    {18, Full / 3},
                    {22, Full / 3},
                    {17, 0},
                    {23, 0},
                    {MeterBarOfNote(note + 12), Full / 2},
                    {MeterBarOfNote(note + 19), Full / 3},
                    {MeterBarOfNote(note + 24), Full / 4},
                    {MeterBarCount - 1, 0}};
    for (const auto& e : expected) EXPECT_EQ(target[static_cast<std::size_t>(e.bar)], e.level) << "bar " << e.bar;
}

// Three semitones to two bars, low notes on the left: an octave is eight bars.
TEST(MeterTargets, BarsClimbThreeSemitonesToTwo) {
    EXPECT_EQ(MeterBarOfNote(MeterLowestNote), 0);
    // Fractions of a bar are dropped: 2 * 2 / 3 gives bar 1, and 3 * 2 / 3 gives bar 2.
    EXPECT_EQ(MeterBarOfNote(MeterLowestNote + 2), 1);
    EXPECT_EQ(MeterBarOfNote(MeterLowestNote + 3), 2);
    EXPECT_EQ(MeterBarOfNote(MeterLowestNote + 12), 8);
    EXPECT_EQ(MeterBarOfNote(MeterLowestNote + 60), MeterBarCount - 1) << "five octaves span the strip";
}

// Segments follow the square root of the volume: a quarter of full volume lights half the bar.
TEST(MeterTargets, VolumesLightWholeSegmentsOnTheirSquareRootAndSilenceNone) {
    // The volumes sit on both sides of each threshold. Half the square root, rounded up, gives the
    // segments: 36 gives exactly 3, while 37 gives 3.04 and so lights 4. Rounding up is also what
    // lets volume 1 show at all.
    const struct {
        int volume;
        int segments;
    } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {16, 2}, {17, 3}, {36, 3}, {37, 4}, {XmFullVolume, 4}};
    const int bar = MeterBarOfNote(MeterLowestNote + 15);
    for (const auto& c : cases)
        EXPECT_EQ(TargetsOf({{MeterLowestNote + 15, c.volume}})[static_cast<std::size_t>(bar)], c.segments * MeterSteps)
            << "volume " << c.volume;
    // Note 0 lights nothing even at full volume, so it must be told apart from a low note, which
    // would be held at the first bar.
    EXPECT_EQ(TargetsOf({{0, XmFullVolume}}), std::vector<int>(MeterBarCount, 0)) << "a channel that plays no note";
}

// A note beyond the strip stands at its end; its overtones beyond it are not seen, so they pile up nowhere.
TEST(MeterTargets, NotesBeyondTheStripStandAtItsEndsAndTheirOvertonesNowhere) {
    EXPECT_EQ(TargetsOf({{1, XmFullVolume}})[0], Full);
    EXPECT_EQ(TargetsOf({{120, XmFullVolume}})[MeterBarCount - 1], Full);
    // 58 * 2 / 3 is bar 38, two short of the last, so the end bar is touched by the outermost part
    // of the spread.
    const int high = MeterLowestNote + 58;  // its octave and fifth lie beyond the last bar
    const std::vector<int> target = TargetsOf({{high, XmFullVolume}});
    EXPECT_EQ(target[static_cast<std::size_t>(MeterBarOfNote(high))], Full);
    // Were overtones held at the end as fundamentals are, the octave would raise this bar to half
    // of Full instead of a third.
    EXPECT_EQ(target[MeterBarCount - 1], Full / 3) << "only the fundamental's spread reaches the end";
}

TEST(MeterTargets, TheLouderOfTwoChannelsOnABarLightsIt) {
    const int bar = MeterBarOfNote(MeterLowestNote + 5), next = MeterBarOfNote(MeterLowestNote + 6);
    ASSERT_EQ(next, bar + 1);
    EXPECT_EQ(TargetsOf({{MeterLowestNote + 5, 20}, {MeterLowestNote + 5, 60}})[static_cast<std::size_t>(bar)], Full);
    // Volume 8 by itself asks for two of the four segments, but the bar beside it is full and
    // passes on two thirds, which is more. The larger claim wins and the two are not added. Here
    // the louder channel comes first and in the check above it comes second, so the order of
    // channels must not matter.
    EXPECT_EQ(TargetsOf({{MeterLowestNote + 5, 60}, {MeterLowestNote + 6, 8}})[static_cast<std::size_t>(next)],
              Full * 2 / 3);
}

// Cases here set MuteState to 1 and do not put it back, while others begin by expecting the sound
// on, so they count on starting from the program's initial state.
class Meter : public ProgramTest {};

TEST_F(Meter, RisesAtOnceFallsASegmentEveryFourFramesAndHoldsItsPeak) {
    int target[MeterBarCount] = {};
    target[3] = Full;
    StepMeter(target);
    EXPECT_EQ(MeterLevelTable[3], Full);
    EXPECT_EQ(MeterPeakTable[3], Full);
    std::fill(std::begin(target), std::end(target), 0);
    std::vector<int> levels;
    for (int frame = 1; frame <= 4 * MeterSegmentCount; ++frame) {
        StepMeter(target);
        // Dividing drops the part segment, so the first falling frame already reads 3 of 4. The
        // sequence is four frames each of 3, 2, 1 and 0.
        levels.push_back(MeterLevelTable[3] / MeterSteps);
    }
    std::vector<int> expected;
    for (int segments = MeterSegmentCount - 1; segments >= 0; --segments) expected.insert(expected.end(), 4, segments);
    EXPECT_EQ(levels, expected) << "a segment every four frames";
    EXPECT_EQ(MeterPeakTable[3], Full) << "the peak is still held";
    // Carries on the frame count from the loop above, so the silent frames add up to exactly
    // MeterPeakHold and the next step is the first on which the peak may fall.
    for (int frame = 4 * MeterSegmentCount + 1; frame <= MeterPeakHold; ++frame) StepMeter(target);
    EXPECT_EQ(MeterPeakTable[3], Full) << "held for " << MeterPeakHold << " frames";
    StepMeter(target);
    EXPECT_EQ(MeterPeakTable[3], Full - MeterPeakFallPerFrame);
    // One fall has already happened, so this many more would carry the peak below zero if it were
    // not stopped there.
    for (int frame = 0; frame < Full / MeterPeakFallPerFrame; ++frame) StepMeter(target);
    EXPECT_EQ(MeterPeakTable[3], 0);
}

// The meter against what the player sounds, frame for frame, while a tune plays on the virtual clock: every
// sounding channel's bar at least as high as its tone asks, and the strip drawn as the levels say.
TEST_F(Meter, FollowsThePlayerAndDrawsItsLevels) {
    DecodeBackground();
    ASSERT_NE(XmPlay(EmbeddedTuneTable[1].bytes, static_cast<std::uint32_t>(*EmbeddedTuneTable[1].size), 1.0), nullptr);
    int lit = 0;
    for (int frame = 1; frame <= 900; ++frame) {
        // Without a fresh background, segments lit in an earlier frame would remain and the unlit
        // ones could not be compared with BackgroundImage.
        RestoreBackground();
        XmChannelLevel channels[XmMaxChannels];
        const int count = XmChannelLevels(channels);
        int asked[MeterBarCount];
        // Worked out before the meter draws and with no Present between, so both go by the same
        // channel levels.
        MeterTargets(channels, count, asked);
        DrawLevelMeter();
        for (int bar = 0; bar < MeterBarCount; ++bar) {
            // At least, not equal: a bar may still be falling from a louder moment.
            ASSERT_GE(MeterLevelTable[bar], asked[bar]) << "frame " << frame << " bar " << bar;
            const int segments = MeterLevelTable[bar] / MeterSteps;
            const int peak = MeterPeakTable[bar] / MeterSteps;
            lit += segments;
            for (int k = 0; k < MeterSegmentCount; ++k) {
                const int x = MeterBarLeft + bar * MeterBarPitch;
                const int y = MeterFootY - k * MeterSegmentPitch;
                const std::uint32_t pixel = FrameBuffer[x + ScreenWidth * y];
                // The peak shows as a single segment in the top segment's colour, and just where
                // it stands above the lit ones. A peak of 0 gives -1 here, which matches no
                // segment.
                const std::uint32_t expected = k < segments    ? MeterSegmentRgbTable[k]
                                               : k == peak - 1 ? MeterSegmentRgbTable[MeterSegmentCount - 1]
                                                               : BackgroundImage[x + ScreenWidth * y];
                ASSERT_EQ(pixel, expected) << "frame " << frame << " bar " << bar << " segment " << k;
            }
        }
        platform::Present(FrameBuffer);
    }
    // An average of more than ten lit segments a frame over the whole strip, so the test cannot
    // pass on silence.
    EXPECT_GT(lit, 900 * 10) << "the tune lights the meter";
}

// Muted, the meter spells MUTE in dim segments over the unlit ones, whatever its bars held: a meter at rest,
// not a broken one.
TEST_F(Meter, SpellsMuteWhileTheSoundIsOff) {
    DecodeBackground();
    // Bars left full would show through if the muted meter still drew its levels.
    std::fill(std::begin(MeterLevelTable), std::end(MeterLevelTable), Full);
    MuteState = 1;
    RestoreBackground();
    DrawLevelMeter();
    int lit = 0;
    for (int bar = 0; bar < MeterBarCount; ++bar)
        for (int k = 0; k < MeterSegmentCount; ++k) {
            // The word's rows are stored from the top while k counts from the foot, hence the
            // flip: k = 0 reads the last row.
            const bool inWord = MutedWordTable[MeterSegmentCount - 1 - k][bar] == '#';
            lit += inWord;
            // Samples the segment's top right corner; the test of the playing meter samples the
            // bottom left.
            const int x = MeterBarLeft + bar * MeterBarPitch + MeterBarWidth - 1;
            const int y = MeterFootY - k * MeterSegmentPitch - MeterSegmentHeight + 1;
            EXPECT_EQ(FrameBuffer[x + ScreenWidth * y], inWord ? MeterMutedRgb : BackgroundImage[x + ScreenWidth * y])
                << "bar " << bar << " segment " << k;
        }
    // A blank word table would match the background everywhere, so the word must light a fair
    // number of segments.
    EXPECT_GT(lit, 20);
    EXPECT_NE(MeterMutedRgb, MeterUnlitRgb);
}

TEST_F(Meter, SpeakerShowsItsWavesWhileTheSoundIsOnAndACrossWhileOff) {
    DecodeBackground();
    const auto colours = [] {
        std::vector<std::uint32_t> seen;
        // Starts to the right of the speaker's body, which is drawn in both states and would add
        // its own colours to the count.
        for (int y = SpeakerY; y < SpeakerY + SpeakerHeight; ++y)
            for (int x = SpeakerX + SpeakerBodyWidth; x < SpeakerX + SpeakerWidth; ++x)
                if (FrameBuffer[x + ScreenWidth * y] != BackgroundImage[x + ScreenWidth * y])
                    seen.push_back(FrameBuffer[x + ScreenWidth * y]);
        // unique removes only neighbouring duplicates, so the colours must be sorted first.
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        return seen;
    };
    RestoreBackground();
    DrawSpeakerSign();
    const std::vector<std::uint32_t> on = colours();
    MuteState = 1;
    // Clears the waves, whose colours would otherwise be counted with the cross.
    RestoreBackground();
    DrawSpeakerSign();
    const std::vector<std::uint32_t> off = colours();
    EXPECT_EQ(on.size(), 2u) << "two waves";
    EXPECT_EQ(off.size(), 1u) << "one cross";
    EXPECT_TRUE(std::none_of(off.begin(), off.end(), [&](std::uint32_t c) {
        return std::find(on.begin(), on.end(), c) != on.end();
    })) << "the cross is drawn in a colour of its own";
}

// The sign over the mute tab, drawn over its mark while the sound is off and under its glow when hovered,
// against the tab's face beside it: 3:1 or more, or where the glow over the mark leaves less than that between
// white and black, all they leave.
TEST_F(Meter, SpeakerSignStandsOutInEveryState) {
    DecodeBackground();
    const HotspotRow& tab = HotspotRowTable[MuteTab - 1];
    const auto inSign = [](int x, int y) {
        return x >= SpeakerX && x < SpeakerX + SpeakerWidth && y >= SpeakerY && y < SpeakerY + SpeakerHeight;
    };
    // Takes its values by copy because nth_element reorders them, and needs at least one. With an
    // even count it gives the upper of the middle two, the third of four.
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    std::vector<int> face;
    // Two pixels in from the tab's sides, to keep its edge out of the face.
    for (int y = tab.y + 2; y <= tab.y + tab.height - 2; ++y)
        for (int x = tab.x + 2; x <= tab.x + tab.width - 2; ++x)
            if (!inSign(x, y)) face.push_back(x + ScreenWidth * y);
    ASSERT_FALSE(face.empty());
    for (int muted = 0; muted <= 1; ++muted) {
        MuteState = muted;
        RestoreBackground();
        DrawSpeakerSign();
        // The sign's pixels are found before any mark or glow is drawn, while a difference from
        // the background can only be the sign. Blending changes the face as well, so the positions
        // are kept and reused for both hover states.
        std::vector<int> sign;
        for (int y = SpeakerY; y < SpeakerY + SpeakerHeight; ++y)
            for (int x = SpeakerX; x < SpeakerX + SpeakerWidth; ++x)
                if (FrameBuffer[x + ScreenWidth * y] != BackgroundImage[x + ScreenWidth * y])
                    sign.push_back(x + ScreenWidth * y);
        ASSERT_FALSE(sign.empty());
        for (int hovered = 0; hovered <= 1; ++hovered) {
            // What the two boxes leave of white against black.
            FrameBuffer[0] = 0xFFFFFF;
            // The first two pixels of the frame serve as white and black samples. Blending draws
            // them towards one colour, and the contrast left between them is the most the sign can
            // be asked for. RestoreBackground wipes them before the real picture is drawn.
            FrameBuffer[1] = 0;
            if (muted == 1) DrawBlendedBox(0, 0, 1, 0, MarkAlpha, MuteMarkRgb[0], MuteMarkRgb[1], MuteMarkRgb[2]);
            if (hovered == 1) DrawBlendedBox(0, 0, 1, 0, FullGlow, tab.red, tab.green, tab.blue);
            const double best = Contrast(Luminance(FrameBuffer[0]), Luminance(FrameBuffer[1]));
            RestoreBackground();
            if (muted == 1) DrawSelectionMarks();
            DrawSpeakerSign();
            if (hovered == 1)
                DrawBlendedBox(tab.x, tab.y, tab.width, tab.height, FullGlow, tab.red, tab.green, tab.blue);
            std::vector<double> signs, faces;
            for (int at : sign) signs.push_back(Luminance(FrameBuffer[at]));
            for (int at : face) faces.push_back(Luminance(FrameBuffer[at]));
            const double ratio = Contrast(median(signs), median(faces));
            // With neither box drawn, best is 21 and the bound is 3; if the boxes left only 2.4,
            // the bound would be 2.4. The tiny allowance lets a ratio equal to the bound pass
            // despite rounding.
            EXPECT_GE(ratio, std::min(3.0, best) - 1e-9) << (muted ? "cross" : "waves") << (hovered ? ", hovered" : "");
            std::cout << (muted ? "cross" : "waves") << (hovered ? " hovered: " : ": ") << ratio << " (at most " << best
                      << ")\n";
        }
    }
}

TEST_F(Meter, SilenceLineFillsTheStatusWindowsFreeLinesOnlyWhileMuted) {
    DecodeBackground();
    InitFontTables();
    // Gives the changed rows from top to bottom, each once because the scan leaves a row at its
    // first changed pixel, so front and back are the drawing's upper and lower limits.
    const auto changedRows = [] {
        std::vector<int> rows;
        for (int y = StatusTop; y <= StatusBottom; ++y)
            for (int x = StatusLeft; x <= StatusRight; ++x)
                if (FrameBuffer[x + ScreenWidth * y] != BackgroundImage[x + ScreenWidth * y]) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    RestoreBackground();
    DrawSilence();
    EXPECT_TRUE(changedRows().empty());
    MuteState = 1;
    RestoreBackground();
    DrawSilence();
    const std::vector<int> rows = changedRows();
    // front and back below need a row to exist, so an empty list has to end the test here.
    ASSERT_FALSE(rows.empty());
    // Together with the next check this leaves the lines at indexes 4 and 5 for the drawing.
    EXPECT_GT(rows.front(), StatusLineRowTable[3] + GlyphHeight) << "below the notice that the sound is off";
    EXPECT_LT(rows.back(), StatusLineRowTable[6]) << "above the time";
}

}  // namespace
