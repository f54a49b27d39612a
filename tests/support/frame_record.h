// Records, for every presented frame, what the tests of the whole program look at.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/driver.h"
#include "app/splash.h"
#include "gfx/screen.h"
#include "pages/page_view.h"
#include "platform/headless/headless.h"

struct FrameFacts {
    std::uint32_t dissolveStep;
    bool mainLoop;    // drawn by the main loop rather than the splash loop
    bool black;       // every pixel 0
    bool background;  // the interface picture, where no layer draws over it
    bool overlay;     // every dissolveStep-th pixel from the splash, the interface picture between them
};

// The panel's margins, where no layer of a frame draws (the pointer aside): the picture shows there as it is.
inline bool InMargins(int i) {
    const int x = i % ScreenWidth;
    const int y = i / ScreenWidth;
    return x < 20 || x >= 785 || y >= 585;
}

inline bool IsBackground(const std::uint32_t* pixels) {
    for (int i = 0; i < ScreenPixels; ++i)
        if (InMargins(i) && pixels[i] != BackgroundImage[i]) return false;
    return true;
}

inline bool IsOverlay(const std::uint32_t* pixels, std::uint32_t stride) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(ScreenPixels); ++i) {
        if (i % stride == 0) {
            if (pixels[i] != SplashImage[i]) return false;
        } else if (InMargins(static_cast<int>(i)) && pixels[i] != BackgroundImage[i]) {
            return false;
        }
    }
    return true;
}

inline void RecordFrames(std::vector<FrameFacts>& frames) {
    headless::OnFrame([&frames](int, const std::uint32_t* pixels) {
        const std::uint32_t* end = pixels + ScreenPixels;
        const bool mainLoop = RainbowPhase != 0;
        frames.push_back({DissolveStep, mainLoop, std::all_of(pixels, end, [](std::uint32_t p) { return p == 0; }),
                          IsBackground(pixels), mainLoop && IsOverlay(pixels, DissolveStep)});
    });
}

// Index of the first frame the main loop drew, or frames.size() when there is none.
inline std::size_t FirstMainFrame(const std::vector<FrameFacts>& frames) {
    return static_cast<std::size_t>(
        std::find_if(frames.begin(), frames.end(), [](const FrameFacts& f) { return f.mainLoop; }) - frames.begin());
}
