/*
 * Runs the real program on the headless platform and plans its input while watching it. A frame
 * callback measures time from the dissolve's first frame, queues the pointer and key events, and
 * sets each state's window once the program's own variables show that the state before it is over.
 * The same callback hands the frames inside those windows to the caller. Planning moves through
 * phases 0, 1 and 2, so each later step is scheduled once.
 */
#include "bench/program_states.h"

#include <stdexcept>

#include "app/driver.h"
#include "app/splash.h"
#include "gfx/layout.h"
#include "pages/scroll.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "ticker/ticker.h"

const char* const StateNames[StateCount] = {"dissolve", "fade-out", "rest", "page switch", "scrolling"};

namespace {

// Where the pointer rests (the page text, no hotspot) and page 5's button.
constexpr int RestX = TextBoxX + TextBoxWidth / 2;
constexpr int RestY = TextBoxY + TextBoxHeight / 2;
constexpr int ScrolledPage = 5;

struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("stopped at the state asked for") {}
};

}  // namespace

Schedule RunThroughStates(const StateFrame& onFrame, int stopAt) {
    Schedule schedule;
    const HotspotRow& pageButton = HotspotRowTable[PageButton(ScrolledPage) - 1];
    int start = 0;  // the dissolve's first frame, as counted by the platform
    int phase = 0;
    // Records the action in frames after the schedule's zero but scripts it at the platform's
    // absolute count, so start must be set before the first call. With start at 50, act(120,
    // Input::Press) is kept as 120 and scripted for 170.
    const auto act = [&](int frame, Input input, int x = 0, int y = 0) {
        schedule.actions.push_back({frame, input, x, y});
        const int at = start + frame;
        switch (input) {
            case Input::Move: headless::ScriptMouseMove(at, x, y); break;
            case Input::Press: headless::ScriptButton(at, true); break;
            case Input::Release: headless::ScriptButton(at, false); break;
            case Input::KeyDown: headless::ScriptKey(at, platform::VkDown, true); break;
            case Input::KeyUp: headless::ScriptKey(at, platform::VkDown, false); break;
        }
    };
    headless::Reset();
    headless::OnFrame([&](int count, const std::uint32_t* pixels) {
        if (start == 0) {
            if (DissolveStep >= 100) return;
            // The dissolve and the fade-out each last a stride a frame, 99 frames; the windows keep away
            // from their ends by a quarter of a second.
            start = count;
            act(1, Input::Move, RestX, RestY);
            schedule.windows[Dissolve] = {15, 81};
            act(120, Input::Press);
            act(123, Input::Release);
            schedule.windows[FadeOut] = {135, 204};
        }
        const int frame = count - start;
        if (phase == 0 && frame > 240 && DissolveStep >= 100 && TickerPos > ScrollTextLeadIn) {
            phase = 1;
            schedule.windows[Rest] = {frame + 30, frame + 210};
            // The click falls after the rest window: with frame 300, rest is 330 to 510, the press
            // 520 and the release 523. The switch's window, 535 to 604, lies as far from its press
            // as the fade-out's does.
            const int click = frame + 220;
            act(click, Input::Move, pageButton.x + pageButton.width / 2, pageButton.y + pageButton.height / 2);
            act(click, Input::Press);
            act(click + 3, Input::Release);
            act(click + 4, Input::Move, RestX, RestY);
            schedule.windows[PageSwitch] = {click + 15, click + 84};
        } else if (phase == 1 && frame > schedule.windows[PageSwitch].to && PageAnimState == 0) {
            phase = 2;
            act(frame + 20, Input::KeyDown);
            schedule.windows[Scrolling] = {frame + 40, frame + 220};
            act(frame + 230, Input::KeyUp);
            schedule.end = frame + 240;
            headless::SetFrameLimit(start + schedule.end);
        }
        // A window whose end is still 0 has not been planned. The frame before a window is passed
        // on too, giving the caller a picture to compare the first one with. Stopping comes before
        // the callback, so the frame at window.from is not reported then.
        for (int state = 0; state < StateCount; ++state) {
            const StateWindow& window = schedule.windows[static_cast<std::size_t>(state)];
            if (window.to == 0 || frame < window.from - 1 || frame > window.to) continue;
            if (state == stopAt && frame == window.from) throw Stopped();
            if (onFrame) onFrame(state, frame, pixels);
        }
    });
    // Both exceptions are normal ends of the run: the frame limit set in the last phase, or the
    // stop asked for.
    try {
        RunProgram();
    } catch (const headless::FrameLimitExceeded&) {
    } catch (const Stopped&) {}
    // The callback refers to locals of this function, so it must be gone before they are.
    headless::OnFrame(nullptr);
    headless::SetFrameLimit(1000000);
    return schedule;
}
