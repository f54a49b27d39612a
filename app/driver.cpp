#include "app/driver.h"

#include "app/splash.h"
#include "gfx/screen.h"
#include "platform/framebuffer_window.h"
#include "platform/system.h"

int ExitRequested = 0;
std::int32_t RainbowPhase = 0;
int SplashButtonState = 0;
double SplashStartTime = 0.0;

namespace {

constexpr double SplashHoldSeconds = 12.0;
constexpr double SplashBlackSeconds = 3.0;

// The counter's frequency once queried; 0 before the first query, -1 where there is no counter.
std::int64_t TimerFrequency = 0;

}  // namespace

double SecondsTimer() {
    if (TimerFrequency == 0) {
        std::int64_t frequency = 0;
        TimerFrequency = platform::QueryPerformanceFrequency(&frequency) && frequency > 0 ? frequency : -1;
    }
    std::int64_t count = 0;
    if (TimerFrequency > 0 && platform::QueryPerformanceCounter(&count))
        return static_cast<double>(count) / static_cast<double>(TimerFrequency);
    return platform::GetTickCount() * 0.001;
}

bool EscapePressed() {
    return static_cast<std::uint16_t>(platform::GetAsyncKeyState(platform::VkEscape)) == 0x8001;
}

bool OpenDisplay() {
    platform::SetCloseEndsProgram(0);
    platform::ConfigureDisplay(0, 0);
    if (platform::OpenWindow("VORNALIS", ScreenWidth, ScreenHeight) == 0) return false;
    platform::Sleep(5);
    platform::SetWheel(1, 0);
    platform::Sleep(5);
    return true;
}

void RunSplashLoop() {
    for (;;) {
        // All three exit tests run every time, in this order: EscapePressed consumes a press.
        const bool clicked = SplashButtonState != 0;
        const bool escape = EscapePressed();
        const bool timeUp = SecondsTimer() - SplashStartTime >= SplashHoldSeconds;
        if (clicked || escape || timeUp) return;
        SplashButtonState = platform::MouseLeftButton();
        if (SecondsTimer() - SplashStartTime > SplashBlackSeconds) DissolveInStep();
        platform::Present(FrameBuffer);
    }
}

void RunMainLoop() {
    for (;;) {
        const bool escape = EscapePressed();
        if (escape || ExitRequested != 0) return;
        RainbowPhase = static_cast<std::int32_t>(static_cast<std::uint32_t>(RainbowPhase) + 14u);
        RestoreBackground();
        if (DissolveStep < 100) FadeOutStep();
        platform::Present(FrameBuffer);
        platform::Sleep(1);
    }
}

int RunProgram() {
    ResetDriverState();
    ResetSplashState();
    ResetScreenState();
    if (!OpenDisplay()) return -1;
    DecodeBackground();
    DecodeSplash();
    platform::ShowCursor(false);
    SplashStartTime = SecondsTimer();
    RunSplashLoop();
    RunMainLoop();
    return 0;
}

void ResetDriverState() {
    ExitRequested = 0;
    RainbowPhase = 0;
    SplashButtonState = 0;
    SplashStartTime = 0.0;
    TimerFrequency = 0;
}
