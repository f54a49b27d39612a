// Puts the whole program and the scripted platform back to their initial state before each test.
#pragma once

#include <gtest/gtest.h>

#include "app/driver.h"
#include "app/splash.h"
#include "gfx/cursor.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "music/tunes.h"
#include "pages/content.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "platform/framebuffer_window.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "ticker/ticker.h"
#include "ui/pointer.h"

// A fresh Escape press handled by the Present of the given frame, released in the next.
inline void ScriptEscapePress(int frame) {
    headless::ScriptKey(frame, platform::VkEscape, true);
    headless::ScriptKey(frame + 1, platform::VkEscape, false);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        headless::SetFrameLimit(5000);
        ResetProgramState();
    }
};
