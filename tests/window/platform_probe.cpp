// platform_probe input: a black full-screen window that prints "x y button wheel" whenever one of them
// changes, and ends on a fresh Escape press.
// platform_probe frames N: presents N frames and prints how long they took, in seconds.
// platform_probe pattern NAME: shows a test picture until a fresh Escape press (see scale_patterns.h).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/framebuffer_window.h"
#include "platform/system.h"
#include "scale_patterns.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    platform::SetCloseEndsProgram(0);
    platform::ConfigureDisplay(0, 0);
    if (platform::OpenWindow("VORNALIS", platform::ScreenWidth, platform::ScreenHeight) == 0) return 1;
    platform::SetWheel(1, 0);
    const std::vector<std::uint32_t> black(platform::ScreenWidth * platform::ScreenHeight, 0);

    if (std::strcmp(argv[1], "frames") == 0 && argc == 3) {
        const int frames = std::atoi(argv[2]);
        platform::Present(black.data());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) platform::Present(black.data());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.3f\n", took.count());
        return 0;
    }

    if (std::strcmp(argv[1], "pattern") == 0 && argc == 3) {
        std::vector<std::uint32_t> picture(platform::ScreenWidth * platform::ScreenHeight);
        if (!DrawPattern(argv[2], picture.data())) return 2;
        do platform::Present(picture.data());
        while (static_cast<std::uint16_t>(platform::GetAsyncKeyState(platform::VkEscape)) != 0x8001);
        return 0;
    }

    int last[4] = {-1, -1, -1, -1};
    for (;;) {
        platform::Present(black.data());
        if (static_cast<std::uint16_t>(platform::GetAsyncKeyState(platform::VkEscape)) == 0x8001) return 0;
        const int now[4] = {platform::MouseX(), platform::MouseY(), platform::MouseLeftButton(),
                            platform::WheelCounter()};
        if (std::memcmp(now, last, sizeof now) != 0) {
            std::printf("%d %d %d %d\n", now[0], now[1], now[2], now[3]);
            std::fflush(stdout);
            std::memcpy(last, now, sizeof now);
        }
    }
}
