/*
 * Checks the seconds timer against headlessly presented frames, which move the clock on by a
 * sixtieth of a second each.
 */
#include "platform/framebuffer_window.h"
#include "support/program_state.h"

namespace {

using SecondsTimerTest = ProgramTest;

TEST_F(SecondsTimerTest, CountsThePerformanceCounterInSeconds) {
    EXPECT_DOUBLE_EQ(SecondsTimer(), 0.0);
    for (int i = 0; i < 90; ++i) platform::Present(FrameBuffer);
    EXPECT_DOUBLE_EQ(SecondsTimer(), 1.5);
}

TEST_F(SecondsTimerTest, FallsBackToTheTickCountWithoutACounter) {
    headless::SetPerformanceCounterAvailable(false);
    for (int i = 0; i < 90; ++i) platform::Present(FrameBuffer);
    EXPECT_DOUBLE_EQ(SecondsTimer(), 1.5);
    platform::Present(FrameBuffer);
    // 91 frames last 1516.67 ms, which the tick count cuts to 1516.
    EXPECT_DOUBLE_EQ(SecondsTimer(), 1.516) << "the tick count has whole milliseconds";
}

}  // namespace
