/*
 * Turns script lines into calls that schedule input on the headless platform. ScriptInput strips
 * comments, splits each line into words and checks the frame, then ScriptEvent checks the event's
 * arguments and schedules it. An empty string means success on the way back; other text stops the
 * script and gets the file and line added. The running count of wheel steps is the only state
 * carried from line to line.
 */
#include "editor/preview/input_script.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <sstream>
#include <vector>

#include "common/file_message.h"
#include "platform/framebuffer_window.h"
#include "platform/headless/headless.h"
#include "platform/key_names.h"

namespace {

// "up, down, ... or escape".
std::string KeyNames() {
    std::string names;
    const std::size_t count = std::size(platform::KeyNameTable);
    // The separator goes before each name: none before the first, " or " before the last, a comma
    // before the others.
    for (std::size_t i = 0; i < count; ++i)
        names += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(platform::KeyNameTable[i].name);
    return names;
}

// The event of one line's words after its frame; empty on success, else what is wrong. wheelSteps counts the
// steps of the script so far.
std::string ScriptEvent(int frame, const std::vector<std::string>& words, int& wheelSteps) {
    const std::string& event = words[1];
    // The caller must pass at least two words; with fewer, this unsigned subtraction would wrap
    // round.
    const std::size_t arguments = words.size() - 2;
    if (event == "press" || event == "release") {
        if (arguments != 0) return "'" + event + "' takes nothing after it";
        headless::ScriptButton(frame, event == "press");
        return "";
    }
    if (event == "move") {
        int x = 0;
        int y = 0;
        // The count is tested first, so words[2] and words[3] are read only when they exist.
        if (arguments != 2 || !WholeNumber(words[2], x) || !WholeNumber(words[3], y) || x < 0 ||
            x >= platform::ScreenWidth || y < 0 || y >= platform::ScreenHeight)
            return "'move' takes a column 0.." + std::to_string(platform::ScreenWidth - 1) + " and a row 0.." +
                   std::to_string(platform::ScreenHeight - 1);
        headless::ScriptMouseMove(frame, x, y);
        return "";
    }
    if (event == "wheel") {
        int steps = 0;
        if (arguments != 1 || !WholeNumber(words[2], steps) || steps == 0 || steps < -MaxWheelSteps ||
            steps > MaxWheelSteps)
            return "'wheel' takes 1 to " + std::to_string(MaxWheelSteps) + " steps, or -1 to -" +
                   std::to_string(MaxWheelSteps);
        // Turns either way add up instead of cancelling: 5 and then -5 count as 10. The total is
        // checked before scheduling, so a line that exceeds it adds no events; 100 lines of 1000
        // steps just fit.
        wheelSteps += steps < 0 ? -steps : steps;
        if (wheelSteps > MaxScriptWheelSteps)
            return "the wheel turns more than " + std::to_string(MaxScriptWheelSteps) + " steps in the script";
        headless::ScriptWheel(frame, steps);
        return "";
    }
    if (event == "key") {
        // With any other number of arguments the name stays empty, so a missing or extra word ends
        // in the same message as an unknown key.
        const std::string name = arguments == 2 ? words[2] : "";
        const auto known = std::find_if(std::begin(platform::KeyNameTable), std::end(platform::KeyNameTable),
                                        [&name](const platform::KeyName& key) { return name == key.name; });
        if (known == std::end(platform::KeyNameTable) || (words[3] != "down" && words[3] != "up"))
            return "'key' takes a key (" + KeyNames() + "), then down or up";
        headless::ScriptKey(frame, known->virtualKey, words[3] == "down");
        return "";
    }
    return "unknown event '" + event + "'; events are move, press, release, wheel and key";
}

}  // namespace

// from_chars accepts no leading space or plus sign and reports numbers too large for an int. It
// stops at the first character that does not fit, so "12a" is refused because the end is not
// reached, though value already holds 12. Callers must use value only after true.
bool WholeNumber(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    const auto [at, problem] = std::from_chars(word.data(), end, value);
    return problem == std::errc() && at == end && !word.empty();
}

bool ScriptInput(const std::string& file, const std::vector<std::string>& lines, std::string& error) {
    int at = 0;
    int wheelSteps = 0;
    for (const std::string& line : lines) {
        // Blank and comment lines count too, so the number in a message matches the file.
        ++at;
        // Without a # find gives npos and substr keeps the whole line. "3 wheel -2 # back" becomes
        // the words 3, wheel and -2, which adds 2 to wheelSteps and schedules -2 steps at frame 3.
        std::istringstream split(line.substr(0, line.find('#')));
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        if (words.empty()) continue;
        int frame = 0;
        std::string problem;
        if (!WholeNumber(words[0], frame) || frame < 1 || frame > MaxScriptFrame)
            problem = "'" + words[0] + "' is not a frame; frames count from 1 to " + std::to_string(MaxScriptFrame);
        else if (words.size() < 2)
            problem = "an event must follow the frame";
        else
            problem = ScriptEvent(frame, words, wheelSteps);
        if (!problem.empty()) {
            error = FileMessage(file, at, problem);
            return false;
        }
    }
    return true;
}
