// Key state, pointer counter, timer, sleep and clock for the Windows build: the system's own calls.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/place.h"
#include "platform/system.h"

namespace platform {

std::int16_t GetAsyncKeyState(int virtualKey) { return ::GetAsyncKeyState(virtualKey); }

int ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

bool QueryPerformanceCounter(std::int64_t* count) {
    LARGE_INTEGER value;
    if (::QueryPerformanceCounter(&value) == 0) return false;
    *count = value.QuadPart;
    return true;
}

bool QueryPerformanceFrequency(std::int64_t* frequency) {
    LARGE_INTEGER value;
    if (::QueryPerformanceFrequency(&value) == 0) return false;
    *frequency = value.QuadPart;
    return true;
}

std::uint32_t GetTickCount() { return ::GetTickCount(); }

void Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

// Large pages need a privilege a plain user does not have.
void PreferLargePages(void*, std::size_t) {}

TimeOfDay LocalTimeOfDay() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return {now.wHour, now.wMinute, now.wSecond};
}

// The desktop keeps no place between runs: its command line names the page to open.
bool KeptPlace(Place&) { return false; }
void KeepPlace(const Place&) {}

}  // namespace platform
