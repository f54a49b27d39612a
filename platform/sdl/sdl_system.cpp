// Key state, timer, sleep and clock for the SDL build outside Windows, on the standard library where SDL is
// not needed.
#include <sys/mman.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/key_state.h"
#include "platform/place.h"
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
    const std::size_t skip = reinterpret_cast<std::uintptr_t>(memory) % LargePageBytes;
    const std::size_t length = (skip + bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    madvise(static_cast<char*>(memory) - skip, length, MADV_HUGEPAGE);
}

TimeOfDay LocalTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

// The desktop keeps no place between runs: its command line names the page to open.
bool KeptPlace(Place&) { return false; }
void KeepPlace(const Place&) {}

}  // namespace platform
