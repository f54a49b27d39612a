// The level meter through the real frame loop: it moves with the tune the program plays and spells MUTE while
// the sound is off.
#include <iostream>
#include <set>
#include <vector>

#include "gfx/layout.h"
#include "support/program_state.h"
#include "ui/meter.h"

namespace {

// The meter strip's pixels as a frame shows them.
std::vector<std::uint32_t> MeterPixels(const std::uint32_t* pixels) {
    std::vector<std::uint32_t> strip;
    for (int y = MeterY; y <= MeterY + MeterHeight; ++y)
        for (int x = MeterX; x <= MeterX + MeterWidth; ++x) strip.push_back(pixels[x + ScreenWidth * y]);
    return strip;
}

class MeterProgram : public ProgramTest {};

TEST_F(MeterProgram, MovesWithTheTuneAndSpellsMuteWhileMuted) {
    constexpr int MuteAt = 400, UnmuteAt = 800, End = 1000;
    std::set<std::vector<std::uint32_t>> playing;
    int mutedFrames = 0;
    std::set<std::vector<std::uint32_t>> muted;
    std::set<std::vector<std::uint32_t>> again;
    std::vector<std::uint32_t> atRest, previous;
    int moved = 0;
    headless::OnFrame([&](int frame, const std::uint32_t* pixels) {
        if (frame == 2) atRest = MeterPixels(BackgroundImage);
        const std::vector<std::uint32_t> strip = MeterPixels(pixels);
        if (frame > 100 && frame < MuteAt) {
            moved += !previous.empty() && strip != previous;
            playing.insert(strip);
        }
        previous = strip;
        if (frame >= MuteAt + 2 && frame < UnmuteAt) {
            ++mutedFrames;
            muted.insert(strip);
        }
        if (frame > UnmuteAt + 60 && frame < End) again.insert(strip);
    });
    headless::ScriptButton(2, true);
    headless::ScriptButton(3, false);
    for (int at : {MuteAt, UnmuteAt}) {
        headless::ScriptMouseMove(at, HotspotRowTable[MuteTab - 1].x + 5, HotspotRowTable[MuteTab - 1].y + 5);
        headless::ScriptButton(at, true);
        headless::ScriptButton(at + 1, false);
        headless::ScriptMouseMove(at + 2, 780, 590);
    }
    ScriptEscapePress(End);
    ASSERT_EQ(RunProgram(), 0);
    // Its 41 bars of four segments change with the tune's notes and falls: in the intro, one frame in four.
    std::cout << moved << " of " << MuteAt - 101 << " frames moved, " << playing.size() << " pictures\n";
    EXPECT_GT(moved * 5, MuteAt - 101) << "the meter moves from frame to frame while the tune plays";
    EXPECT_GT(playing.size(), 40u) << "and shows ever new pictures";
    EXPECT_GT(mutedFrames, 0);
    ASSERT_EQ(muted.size(), 1u) << "muted, the meter stands still from the first frame";
    EXPECT_NE(*muted.begin(), atRest) << "and says so";
    EXPECT_GT(again.size(), 20u) << "unmuted, it moves again";
}

}  // namespace
