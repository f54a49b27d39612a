// Records, for every presented frame, what the tests of the whole program look at.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/driver.h"
#include "app/splash.h"
#include "gfx/screen.h"
#include "platform/headless/headless.h"

struct FrameFacts {
    std::uint32_t dissolveStep;
    bool mainLoop;    // drawn by the main loop rather than the splash loop
    bool black;       // every pixel 0
    bool background;  // exactly the interface picture
    bool overlay;     // the interface with every dissolveStep-th splash pixel over it
};

inline bool IsOverlay(const std::uint32_t* pixels, std::uint32_t stride) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(ScreenPixels); ++i)
        if (pixels[i] != (i % stride == 0 ? SplashImage[i] : BackgroundImage[i])) return false;
    return true;
}

inline void RecordFrames(std::vector<FrameFacts>& frames) {
    headless::OnFrame([&frames](int, const std::uint32_t* pixels) {
        const std::uint32_t* end = pixels + ScreenPixels;
        const bool mainLoop = RainbowPhase != 0;
        frames.push_back({DissolveStep, mainLoop, std::all_of(pixels, end, [](std::uint32_t p) { return p == 0; }),
                          std::equal(pixels, end, BackgroundImage), mainLoop && IsOverlay(pixels, DissolveStep)});
    });
}

// Index of the first frame the main loop drew, or frames.size() when there is none.
inline std::size_t FirstMainFrame(const std::vector<FrameFacts>& frames) {
    return static_cast<std::size_t>(
        std::find_if(frames.begin(), frames.end(), [](const FrameFacts& f) { return f.mainLoop; }) - frames.begin());
}
