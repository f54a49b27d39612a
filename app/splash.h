// The splash picture's stride dissolve: built up out of the black screen, thinned away over the interface.
#pragma once

#include <cstdint>

// Distance in linear pixel indices between two copied splash pixels, 1..100; 100 means no splash shown.
extern std::uint32_t DissolveStep;

// Copies every DissolveStep-th pixel of SplashImage into FrameBuffer, from index 0.
void DissolveCopy();
// One splash-loop step: the stride falls by one, never below 1, then the copy.
void DissolveInStep();
// One main-loop step over the redrawn interface: the stride grows by one, then the copy.
void FadeOutStep();
void ResetSplashState();
