// Key state, timer, sleep and clock for the SDL build outside Windows, on the standard library where SDL is
// not needed.
#include <sys/mman.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/key_state.h"
#include "platform/system.h"

namespace platform {

using Clock = std::chrono::steady_clock;

std::int16_t GetAsyncKeyState(int virtualKey) { return KeyStateQuery(virtualKey); }

bool QueryPerformanceCounter(std::int64_t* count) {
    *count = static_cast<std::int64_t>(Clock::now().time_since_epoch().count());
    return true;
}

bool QueryPerformanceFrequency(std::int64_t* frequency) {
    *frequency = static_cast<std::int64_t>(Clock::period::den / Clock::period::num);
    return true;
}

std::uint32_t GetTickCount() {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(now.count());
}

void Sleep(std::uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void PreferLargePages(void* memory, std::size_t bytes) {
    // Whole large pages only: the kernel backs a range with them only where it covers them.
    const auto start = reinterpret_cast<std::uintptr_t>(memory) & ~(std::uintptr_t{LargePageBytes} - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(memory) + bytes + LargePageBytes - 1) & ~(LargePageBytes - 1);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

TimeOfDay LocalTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace platform
