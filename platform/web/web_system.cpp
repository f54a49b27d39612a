// Key state, timer, sleep and clock in the browser. The timer is the page's, less the time it spent hidden.
#include <emscripten.h>

#include <cmath>
#include <ctime>

#include "platform/key_state.h"
#include "platform/system.h"
#include "platform/web/web_page.h"

namespace {

struct ClockState {
    double hiddenMilliseconds = 0;
    double hiddenSince = -1;  // while hidden, when it was hidden
};

ClockState Clock;

double RunningMilliseconds() {
    const double now = emscripten_get_now();
    const double hidden = Clock.hiddenSince >= 0 ? now - Clock.hiddenSince : 0;
    return now - Clock.hiddenMilliseconds - hidden;
}

}  // namespace

namespace web {

void SetClockRunning(bool running) {
    const double now = emscripten_get_now();
    if (running && Clock.hiddenSince >= 0) {
        Clock.hiddenMilliseconds += now - Clock.hiddenSince;
        Clock.hiddenSince = -1;
    } else if (!running && Clock.hiddenSince < 0) {
        Clock.hiddenSince = now;
    }
}

}  // namespace web

namespace platform {

std::int16_t GetAsyncKeyState(int virtualKey) { return KeyStateQuery(virtualKey); }

// Microseconds; the page's clock is as fine as the browser lets it be.
bool QueryPerformanceCounter(std::int64_t* count) {
    *count = static_cast<std::int64_t>(std::llround(RunningMilliseconds() * 1000));
    return true;
}

bool QueryPerformanceFrequency(std::int64_t* frequency) {
    *frequency = 1000000;
    return true;
}

std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(RunningMilliseconds())));
}

// Yields to the browser meanwhile; the main loop's millisecond after a Present, which has just yielded for
// a frame, passes at once.
void Sleep(std::uint32_t milliseconds) {
    if (web::TakeFrameYield() && milliseconds <= 1) return;
    emscripten_sleep(milliseconds);
}

// A page's memory is the browser's to lay out.
void PreferLargePages(void*, std::size_t) {}

TimeOfDay LocalTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace platform
