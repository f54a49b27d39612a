// The level meter through the real frame loop: it moves with the tune the program plays and lies flat while
// the sound is off.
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

TEST_F(MeterProgram, MovesWithTheTuneAndLiesFlatWhileMuted) {
    constexpr int MuteAt = 400, UnmuteAt = 800, End = 1000;
    // The meter is flat once a full bar and its held peak have had time to fall.
    constexpr int Flat = MeterPeakHold + MeterSegmentCount * MeterSteps / MeterPeakFallPerFrame + 2;
    std::set<std::vector<std::uint32_t>> playing;
    int flatFrames = 0, mutedFrames = 0;
    std::set<std::vector<std::uint32_t>> again;
    std::vector<std::uint32_t> atRest;
    headless::OnFrame([&](int frame, const std::uint32_t* pixels) {
        if (frame == 2) atRest = MeterPixels(BackgroundImage);
        const std::vector<std::uint32_t> strip = MeterPixels(pixels);
        if (frame > 100 && frame < MuteAt) playing.insert(strip);
        if (frame >= MuteAt + Flat && frame < UnmuteAt) {
            ++mutedFrames;
            flatFrames += strip == atRest;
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
    EXPECT_GT(playing.size(), 100u) << "the meter moves from frame to frame while the tune plays";
    EXPECT_GT(mutedFrames, 0);
    EXPECT_EQ(flatFrames, mutedFrames) << "muted, every segment is dark";
    EXPECT_GT(again.size(), 20u) << "unmuted, it moves again";
}

}  // namespace
