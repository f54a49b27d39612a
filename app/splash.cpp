/*
 * Each step moves the stride first and then copies; pixels between the copied ones keep what
 * FrameBuffer held.
 */
#include "app/splash.h"

#include "gfx/screen.h"

std::uint32_t DissolveStep = 100;

void DissolveCopy() {
    const std::uint32_t stride = DissolveStep;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(ScreenPixels); i += stride)
        FrameBuffer[i] = SplashImage[i];
}

void DissolveInStep() {
    // Stops at 1, since a stride of 0 would never advance the copy loop.
    if (DissolveStep > 1) --DissolveStep;
    DissolveCopy();
}

void FadeOutStep() {
    ++DissolveStep;
    DissolveCopy();
}

void ResetSplashState() { DissolveStep = 100; }
