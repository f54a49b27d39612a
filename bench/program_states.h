// The program on the scripted platform, driven through the states the benchmarks measure, in the order a
// reader meets them: the splash's dissolve, its fade-out after a click, rest once the ticker is full and
// no glow is left, a switch to page 5, and holding Down there. present_cost drives the real program by the
// same schedule.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

enum StateId { Dissolve, FadeOut, Rest, PageSwitch, Scrolling, StateCount };
extern const char* const StateNames[StateCount];

// Frames after the first frame of the dissolve, the schedule's zero.
struct StateWindow {
    int from = 0;
    int to = 0;
};

enum class Input { Move, Press, Release, KeyDown, KeyUp };
struct Action {
    int frame;
    Input input;
    int x;  // picture coordinates, for Move
    int y;
};

// What a run does when, as the scripted run found it.
struct Schedule {
    std::vector<Action> actions;
    std::array<StateWindow, StateCount> windows{};
    int end = 0;
};

// Called with each frame from the one before a state's window to its last: the state, the frame after the
// schedule's zero, and the pixels presented.
using StateFrame = std::function<void(int state, int frame, const std::uint32_t* pixels)>;

// Runs the program from its start through the schedule, which it makes as the program's state allows: the
// click once the dissolve has had its time, rest once the fade-out is over and the ticker's lead-in has
// passed, the switch after rest, Down held once the switch is done. Where stopAt is a state, the run stops
// at the first frame of its window, the program left as it stands there (Down still held in Scrolling),
// and further frames are the caller's.
Schedule RunThroughStates(const StateFrame& onFrame, int stopAt = -1);
