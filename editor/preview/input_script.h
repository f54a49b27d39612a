// A reader's input for a preview run, as plain text handed to the scripted platform.
//
// One event a line, "FRAME EVENT ARGUMENTS"; # starts a comment that runs to the end of the line.
//   FRAME move X Y          the pointer to column X (0..799), row Y (0..599)
//   FRAME press             the left button down
//   FRAME release           the left button up
//   FRAME wheel N           N wheel steps (1..1000 either way): N > 0 turns away from the reader, towards
//                           the start of the page; N < 0 towards the reader
//   FRAME key NAME down     NAME is up, down, pageup, pagedown, space, home, end or escape; "up" at the end
//                           lets the key go again
// Frames count the program's Presents from 1, up to MaxScriptFrame. An event of frame n is taken in the n-th Present,
// so the program first sees it while it draws frame n + 1. Events may come in any order; those of one frame act in the
// order of their lines. The wheel turns at most MaxScriptWheelSteps steps in a whole script, each step an event the
// platform holds until its frame.
#pragma once

#include <string>
#include <vector>

constexpr int MaxScriptFrame = 1000000;
constexpr int MaxWheelSteps = 1000;
constexpr int MaxScriptWheelSteps = 100000;

// The whole word as a decimal integer; a minus sign may lead.
bool WholeNumber(const std::string& word, int& value);
// Scripts the events of the file's lines on the headless platform. On a bad line, false with "file:line:
// message" in error; the events before it stay scripted.
bool ScriptInput(const std::string& file, const std::vector<std::string>& lines, std::string& error);
