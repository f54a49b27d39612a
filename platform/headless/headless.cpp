/*
 * Stands in for the window, input, clock and music player with one shared State that a script sets
 * up beforehand. Present drives it: it counts the frame, handles the events that are due, advances
 * the clock and then runs the callback. The mouse, time and key queries answer from what Present
 * left behind, so nothing moves between two Presents. Channel levels are mixed only when asked
 * for, up to the current clock. Reset puts State back to its defaults between runs.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "platform/common/module_render.h"
#include "platform/framebuffer_window.h"
#include "platform/key_state.h"
#include "platform/xm_player.h"

namespace headless {
namespace {

enum class EventKind { MouseMove, Button, Wheel, Key };

// The meaning of a and b depends on kind: x and y for a mouse move, 1 or 0 in a for a button, a
// direction of 1 or -1 in a for the wheel, and the key in a with down or up in b.
struct ScriptEvent {
    int frame;
    EventKind kind;
    int a;
    int b;
};

struct HeadlessState {
    int openResult = 1;
    bool playerAvailable = true;
    bool counterAvailable = true;
    platform::TimeOfDay timeAtStart{12, 0, 0};
    int frameLimit = 1000000;
    FrameCallback callback;
    std::vector<ScriptEvent> script;
    // Events before this index have been handled; those from it on are still waiting.
    std::size_t nextEvent = 0;
    bool scriptSorted = true;
    int presents = 0;
    std::int64_t ticks = 0;
    int mouseX = 0;
    int mouseY = 0;
    int button = 0;
    int wheel = 0;
    int wheelStep = 1;
    int cursorCounter = 0;
    std::vector<std::string> log;
    std::array<bool, 256> keysQueried{};
    // The tune in play follows the virtual clock from the tick of its XmPlay; -1 while none plays.
    std::int64_t playedFrom = -1;
    // How many frames of sound have been mixed since playedFrom, so that CatchUp mixes only the
    // rest.
    std::int64_t framesMixed = 0;
    bool placeKept = false;
    platform::Place keptPlace{1, 0};
    platform::Place place{0, 0};
    int placesKept = 0;
};

HeadlessState State;

// The levels do not depend on the rate, so the tune is mixed at libxmp's lowest: the tests and benchmarks
// that run the program pay next to nothing for it.
constexpr int LevelRate = 4000;

// The renderer holds libxmp's context for the whole run; a reset only stops what it plays.
ModuleRender LevelRender;

// Comparing with the last event is enough to notice disorder: after frames 5, 3 and 4 the flag was
// cleared by the 3, and the 4 does not set it again. Present sorts when it next runs.
void AddEvent(int frame, EventKind kind, int a, int b) {
    if (!State.script.empty() && frame < State.script.back().frame) State.scriptSorted = false;
    State.script.push_back({frame, kind, a, b});
}

void Log(std::string entry) { State.log.push_back(std::move(entry)); }

void HandleEvent(const ScriptEvent& event) {
    switch (event.kind) {
        case EventKind::MouseMove:
            // Positions outside the picture stop at its edge: x 900 becomes 799.
            State.mouseX = std::clamp(event.a, 0, platform::ScreenWidth - 1);
            State.mouseY = std::clamp(event.b, 0, platform::ScreenHeight - 1);
            break;
        case EventKind::Button: State.button = event.a; break;
        case EventKind::Wheel:
            // The counter wraps like the 32-bit value it is.
            State.wheel = static_cast<int>(static_cast<std::uint32_t>(State.wheel) +
                                           static_cast<std::uint32_t>(event.a * State.wheelStep));
            break;
        case EventKind::Key:
            if (event.b != 0) {
                platform::KeyStateDown(event.a);
            } else {
                platform::KeyStateUp(event.a);
            }
            break;
    }
}

// Mixes the tune in play up to the virtual clock.
void CatchUp() {
    std::int16_t scratch[2 * 256];
    // Counted from the start of the tune rather than from the last call, so the rounding does not
    // add up: one Present gives 1000 * 4000 / 60000 = 66 frames, three give 200. Callers must
    // first check that playedFrom is not negative.
    const std::int64_t due = (State.ticks - State.playedFrom) * LevelRate / TicksPerSecond;
    while (State.framesMixed < due) {
        // The scratch buffer has room for 256 frames of two samples, so a long gap is mixed in
        // pieces. The samples are thrown away; only the levels matter.
        const int frames = static_cast<int>(std::min<std::int64_t>(due - State.framesMixed, 256));
        LevelRender.Mix(scratch, frames);
        State.framesMixed += frames;
    }
}

}  // namespace

void Reset() {
    State = HeadlessState{};
    // The key state lives outside State, so it needs its own reset.
    platform::ResetKeyState();
}

void SetOpenWindowResult(int result) { State.openResult = result; }

void SetPlayerAvailable(bool available) { State.playerAvailable = available; }
void SetPerformanceCounterAvailable(bool available) { State.counterAvailable = available; }
void SetTimeOfDay(platform::TimeOfDay time) { State.timeAtStart = time; }
void SetFrameLimit(int frames) { State.frameLimit = frames; }
void OnFrame(FrameCallback callback) { State.callback = std::move(callback); }

void ScriptMouseMove(int frame, int x, int y) { AddEvent(frame, EventKind::MouseMove, x, y); }
void ScriptButton(int frame, bool down) { AddEvent(frame, EventKind::Button, down ? 1 : 0, 0); }

void ScriptWheel(int frame, int steps) {
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) AddEvent(frame, EventKind::Wheel, steps < 0 ? -1 : 1, 0);
}

void ScriptKey(int frame, int virtualKey, bool down) { AddEvent(frame, EventKind::Key, virtualKey, down ? 1 : 0); }

int PresentCount() { return State.presents; }

void SetKeptPlace(platform::Place place) {
    State.placeKept = true;
    State.keptPlace = place;
}

platform::Place LastPlace() { return State.place; }
int PlacesKept() { return State.placesKept; }

bool KeyQueried(int virtualKey) {
    return virtualKey >= 0 && virtualKey < 256 && State.keysQueried[static_cast<std::size_t>(virtualKey)];
}
const std::vector<std::string>& CallLog() { return State.log; }
void ClearCallLog() { State.log.clear(); }

}  // namespace headless

namespace platform {

using headless::State;

void SetCloseEndsProgram(int closeEnds) { headless::Log("SetCloseEndsProgram " + std::to_string(closeEnds)); }

void ConfigureDisplay(int askFullScreen, int windowed) {
    headless::Log("ConfigureDisplay " + std::to_string(askFullScreen) + " " + std::to_string(windowed));
}

int OpenWindow(const char* title, int width, int height) {
    headless::Log(std::string("OpenWindow ") + title + " " + std::to_string(width) + " " + std::to_string(height));
    return State.openResult;
}

const char* OpenFailure() {
    return State.openResult == 0 ? "no display: the script has none" : "the window could not be opened: scripted";
}

int Present(const std::uint32_t* pixels) {
    // Checked before anything changes: with a limit of 2 the third Present throws and the count
    // stays at 2.
    if (State.presents >= State.frameLimit)
        throw headless::FrameLimitExceeded("the program ran past " + std::to_string(State.frameLimit) + " frames");
    ++State.presents;
    if (!State.scriptSorted) {
        // Only waiting events are sorted, as moving handled ones would upset nextEvent. The sort
        // is stable so that events of the same frame, such as a move and then a press, keep the
        // order they were scripted in.
        std::stable_sort(
            State.script.begin() + static_cast<std::ptrdiff_t>(State.nextEvent), State.script.end(),
            [](const headless::ScriptEvent& l, const headless::ScriptEvent& r) { return l.frame < r.frame; });
        State.scriptSorted = true;
    }
    // An event scripted for a frame already past is still handled, at the next Present.
    while (State.nextEvent < State.script.size() && State.script[State.nextEvent].frame <= State.presents)
        headless::HandleEvent(State.script[State.nextEvent++]);
    // Used events go, so a run that scripts as it goes keeps its memory flat.
    if (State.nextEvent >= 1024 && 2 * State.nextEvent >= State.script.size()) {
        // At least half the list is used up by now, so no more events are moved than are dropped.
        State.script.erase(State.script.begin(), State.script.begin() + static_cast<std::ptrdiff_t>(State.nextEvent));
        State.nextEvent = 0;
    }
    // The clock advances before the callback, so the callback of frame 1 already reads 1000 ticks.
    State.ticks += headless::TicksPerFrame;
    // The callback runs last, when the event loop is done with the script, so it may add events
    // itself; they are handled from the next Present on.
    if (State.callback) State.callback(State.presents, pixels);
    return 1;
}

bool KeptPlace(Place& place) {
    if (State.placeKept) place = State.keptPlace;
    return State.placeKept;
}

void KeepPlace(const Place& place) {
    // Recorded apart from keptPlace: KeptPlace goes on giving what SetKeptPlace set.
    State.place = place;
    ++State.placesKept;
}

int MouseX() { return State.mouseX; }
int MouseY() { return State.mouseY; }
int MouseLeftButton() { return State.button; }
int WheelCounter() { return State.wheel; }

void SetWheel(int step, int counter) {
    headless::Log("SetWheel " + std::to_string(step) + " " + std::to_string(counter));
    State.wheelStep = step;
    State.wheel = counter;
}

std::int16_t GetAsyncKeyState(int virtualKey) {
    // A key outside 0..255 is not recorded, but the query is still passed on.
    if (virtualKey >= 0 && virtualKey < 256) State.keysQueried[static_cast<std::size_t>(virtualKey)] = true;
    return KeyStateQuery(virtualKey);
}

int ShowCursor(bool show) {
    State.cursorCounter += show ? 1 : -1;
    headless::Log("ShowCursor " + std::to_string(show ? 1 : 0));
    return State.cursorCounter;
}

bool QueryPerformanceCounter(std::int64_t* count) {
    if (!State.counterAvailable) return false;
    *count = State.ticks;
    return true;
}

bool QueryPerformanceFrequency(std::int64_t* frequency) {
    if (!State.counterAvailable) return false;
    *frequency = headless::TicksPerSecond;
    return true;
}

// Multiplying before dividing keeps the fraction across frames: one Present gives 16 ms, three
// give 50.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(State.ticks * 1000 / headless::TicksPerSecond); }

// Neither waits nor moves the clock, so a loop that sleeps until a time is reached must also call
// Present.
void Sleep(std::uint32_t milliseconds) { headless::Log("Sleep " + std::to_string(milliseconds)); }

void PreferLargePages(void* memory, std::size_t bytes) {
    static_cast<void>(memory);
    static_cast<void>(bytes);
}

TimeOfDay LocalTimeOfDay() {
    const std::int64_t daySeconds = 24 * 60 * 60;
    const std::int64_t start = State.timeAtStart.hour * 3600 + State.timeAtStart.minute * 60 + State.timeAtStart.second;
    // The remainder carries the time past midnight: 23:59:59 and 60 Presents later it is 00:00:00.
    const std::int64_t now = (start + State.ticks / headless::TicksPerSecond) % daySeconds;
    return {static_cast<int>(now / 3600), static_cast<int>(now / 60 % 60), static_cast<int>(now % 60)};
}

}  // namespace platform

// The player records what it is asked to play and, where it is available, plays it, silently, on the virtual
// clock.
void* XmPlay(const std::uint8_t* module, std::uint32_t size, double /*gain*/) {
    headless::Log("XmPlay " + std::to_string(size));
    // A module that does not load leaves playedFrom at -1 and so has no levels, yet the call still
    // returns non-null, since that depends on playerAvailable alone.
    const bool plays = headless::State.playerAvailable && headless::LevelRender.Load(module, size, headless::LevelRate);
    headless::State.playedFrom = plays ? headless::State.ticks : -1;
    // Starts again together with playedFrom, as CatchUp measures both from the same moment.
    headless::State.framesMixed = 0;
    return headless::State.playerAvailable ? const_cast<std::uint8_t*>(module) : nullptr;
}

void XmStop() {
    headless::Log("XmStop");
    headless::State.playedFrom = -1;
}

int XmChannelLevels(XmChannelLevel* levels) {
    // With no tune in play the count is 0 and levels is left untouched.
    if (headless::State.playedFrom < 0) return 0;
    headless::CatchUp();
    return headless::LevelRender.ChannelLevels(levels);
}
