// The operating-system calls the core needs, with the meaning they have on the Windows desktop.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int VkEscape = 0x1B;
constexpr int VkSpace = 0x20;
constexpr int VkPageUp = 0x21;
constexpr int VkPageDown = 0x22;
constexpr int VkEnd = 0x23;
constexpr int VkHome = 0x24;
constexpr int VkUp = 0x26;
constexpr int VkDown = 0x28;

// Bit 15: the key is down now. Bit 0: it was pressed since the previous query; the query clears it.
std::int16_t GetAsyncKeyState(int virtualKey);
// Returns the display counter: the pointer shows while it is 0 or more.
int ShowCursor(bool show);
// False where no high-resolution counter exists.
bool QueryPerformanceCounter(std::int64_t* count);
bool QueryPerformanceFrequency(std::int64_t* frequency);
// Milliseconds since an arbitrary start; wraps like its Windows namesake.
std::uint32_t GetTickCount();
void Sleep(std::uint32_t milliseconds);

// Memory the program reads or writes whole every frame. A platform may back it with large pages, whose
// address translations stay cached where those of 4 KiB pages would each miss again every frame; memory
// aligned to LargePageBytes and a multiple of it long gets the most from it.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
constexpr std::size_t LargePageBytes = 4096;  // no large pages for a plain program there
#else
constexpr std::size_t LargePageBytes = std::size_t{2} << 20;
#endif
void PreferLargePages(void* memory, std::size_t bytes);

struct TimeOfDay {
    int hour;
    int minute;
    int second;
};
TimeOfDay LocalTimeOfDay();

}  // namespace platform
