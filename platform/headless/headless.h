// The scripted platform: input replayed per frame, a virtual clock, a callback per presented frame, and a
// player that records what it is asked to play.
// Tests, benchmarks and editor tools link it instead of the real window to run the whole program.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/place.h"
#include "platform/system.h"

namespace headless {

// Frames are numbered from 1: frame n is the n-th Present. Input scripted for frame n is handled by
// the n-th Present, so the program sees it after that Present returns.
using FrameCallback = std::function<void(int frame, const std::uint32_t* pixels)>;

// The virtual clock advances this much at each Present, and nowhere else.
constexpr std::int64_t TicksPerSecond = 60000;
constexpr std::int64_t TicksPerFrame = TicksPerSecond / 60;

// Thrown by Present past the frame limit, so a test whose program never ends fails instead of hanging.
struct FrameLimitExceeded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A fresh platform: no script, clock at 0, the display can be opened, a counter exists, 12:00:00.
void Reset();
// What OpenWindow returns: 1 (open), 0 (no display) or -1 (a display, but no window).
void SetOpenWindowResult(int result);
// Without a player, XmPlay plays nothing and returns null, as where no sound output opens.
void SetPlayerAvailable(bool available);
void SetPerformanceCounterAvailable(bool available);
// The local time of day at clock 0; it advances with the virtual clock.
void SetTimeOfDay(platform::TimeOfDay time);
void SetFrameLimit(int frames);
void OnFrame(FrameCallback callback);

void ScriptMouseMove(int frame, int x, int y);
void ScriptButton(int frame, bool down);
// steps > 0 turns away from the user, < 0 towards; one wheel event per step.
void ScriptWheel(int frame, int steps);
void ScriptKey(int frame, int virtualKey, bool down);

int PresentCount();
// The place the platform kept from an earlier visit, which KeptPlace gives; none after Reset.
void SetKeptPlace(platform::Place place);
// The place KeepPlace was last given, {0, 0} before, and how many times it was called.
platform::Place LastPlace();
int PlacesKept();
// Whether the program has asked for the key's state since the last Reset.
bool KeyQueried(int virtualKey);
// Every platform and player call other than Present and the queries, in order, as "Name arg arg"
// ("XmPlay SIZE", "XmStop").
const std::vector<std::string>& CallLog();
// Forgets the calls logged so far, for runs too long to keep them all.
void ClearCallLog();

}  // namespace headless
