// The splash through the real loops: black screen, build-up, hold, and the fade into the interface.
#include "support/frame_record.h"
#include "support/program_state.h"

namespace {
using platform::VkEscape;

class SplashProgram : public ProgramTest {
protected:
    std::vector<FrameFacts> frames;
    void SetUp() override {
        ProgramTest::SetUp();
        // One test calls SetUp again between two runs, so the frames of the first must go before
        // the second is recorded.
        frames.clear();
        RecordFrames(frames);
        // The pointer rests in the text box, away from the margins the frames are compared on.
        headless::ScriptMouseMove(1, 400, 300);
    }
};

TEST_F(SplashProgram, WithoutInputBuildsUpAfterThreeSecondsAndEndsAtTwelve) {
    ScriptEscapePress(900);
    ASSERT_EQ(RunProgram(), 0);
    // Frame k (from 1) is presented at (k - 1) / 60 s; the dissolve runs only when more than 3.0 s passed.
    const std::size_t splashFrames = FirstMainFrame(frames);
    EXPECT_EQ(splashFrames, 720u) << "the splash ends 12.0 s after it started";
    // Frame 181 is presented at 180 / 60 = 3.0 s, which is not yet more than 3.0, so it is the
    // last black one.
    for (std::size_t i = 0; i < 181; ++i) {
        ASSERT_TRUE(frames[i].black) << "frame " << i + 1 << " is black until 3.0 s";
        ASSERT_EQ(frames[i].dissolveStep, 100u);
    }
    for (std::size_t i = 181; i < splashFrames; ++i) {
        // The step falls by one a frame: index 181 shows 99, index 278 shows 2, and from index 279
        // on it stays at 1 until the splash ends.
        const std::uint32_t expected = i - 181 < 98 ? static_cast<std::uint32_t>(99 - (i - 181)) : 1u;
        ASSERT_EQ(frames[i].dissolveStep, expected) << "frame " << i + 1;
    }
    EXPECT_FALSE(frames[181].black);
}

TEST_F(SplashProgram, HeldPictureIsTheWholeSplash) {
    std::vector<std::uint32_t> held;
    headless::OnFrame([&held](int frame, const std::uint32_t* pixels) {
        // By frame 700 the build-up has long reached step 1, and the splash still has 20 frames to
        // run.
        if (frame == 700) held.assign(pixels, pixels + ScreenPixels);
    });
    ScriptEscapePress(760);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_TRUE(std::equal(held.begin(), held.end(), SplashImage));
}

TEST_F(SplashProgram, EarlyClickOrEscapeShowsThePlainInterfaceAtOnce) {
    for (bool escape : {false, true}) {
        // Each pass needs its own fresh state, since the input script and the recorded frames
        // belong to one run.
        SetUp();
        if (escape) {
            ScriptEscapePress(10);
        } else {
            headless::ScriptButton(10, true);
            headless::ScriptButton(11, false);
        }
        // In the escape pass this is a second press: the one at frame 10 ends the splash, this one
        // the program.
        ScriptEscapePress(40);
        ASSERT_EQ(RunProgram(), 0);
        const std::size_t first = FirstMainFrame(frames);
        ASSERT_LT(first, frames.size());
        for (std::size_t i = 0; i < first; ++i) EXPECT_TRUE(frames[i].black);
        // The dissolve had not begun, so there is nothing to fade out and the interface stands
        // alone from its first frame.
        EXPECT_EQ(frames[first].dissolveStep, 100u);
        EXPECT_TRUE(frames[first].background) << (escape ? "escape" : "click");
    }
}

TEST_F(SplashProgram, ClickMidBuildFadesOutFromTheNextStride) {
    headless::ScriptButton(230, true);
    headless::ScriptButton(231, false);
    ScriptEscapePress(500);
    ASSERT_EQ(RunProgram(), 0);
    const std::size_t first = FirstMainFrame(frames);
    const std::uint32_t s = frames[first - 1].dissolveStep;
    // The two limits prove that the click fell inside the build-up; at 1 or 99 the test would not
    // cover a splash cut off halfway.
    ASSERT_GT(s, 1u);
    ASSERT_LT(s, 99u);
    // The fade climbs from the step the splash stopped at. Had it stopped at 51, the 49 frames of
    // the fade would show 52 to 100 and the next one the plain background.
    for (std::uint32_t k = 0; k < 100 - s; ++k) {
        const FrameFacts& f = frames[first + k];
        ASSERT_EQ(f.dissolveStep, s + 1 + k);
        ASSERT_TRUE(f.overlay) << "fade frame " << k;
    }
    EXPECT_EQ(frames[first + 100 - s - 1].dissolveStep, 100u);
    EXPECT_TRUE(frames[first + 100 - s].background) << "the frame after stride 100 has no splash pixel";
}

TEST_F(SplashProgram, EscapeHeldFromTheSplashDoesNotEndTheMainLoop) {
    // The key stays down across the change of loops. Held, it reads as down but not freshly
    // pressed, so the main loop has to run on until the key is released and pressed again.
    headless::ScriptKey(300, VkEscape, true);
    headless::ScriptKey(600, VkEscape, false);
    ScriptEscapePress(650);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(FirstMainFrame(frames), 300u) << "Escape at frame 300 ends the splash before frame 301";
    EXPECT_EQ(headless::PresentCount(), 650) << "only the fresh press at 650 ends the program";
}

TEST_F(SplashProgram, FadeOutNeverPassesStrideOneHundred) {
    // By frame 300 the picture is complete at step 1, so this is the longest fade, and the run
    // goes on well past its end to show that the step stays at 100.
    headless::ScriptButton(300, true);
    headless::ScriptButton(301, false);
    ScriptEscapePress(600);
    ASSERT_EQ(RunProgram(), 0);
    for (const FrameFacts& f : frames) {
        ASSERT_GE(f.dissolveStep, 1u);
        ASSERT_LE(f.dissolveStep, 100u);
    }
    EXPECT_TRUE(frames.back().background);
}

}  // namespace
