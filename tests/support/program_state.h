// Puts the whole program and the scripted platform back to their initial state before each test.
#pragma once

#include <gtest/gtest.h>

#include "app/driver.h"
#include "app/splash.h"
#include "gfx/screen.h"
#include "platform/headless/headless.h"

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        headless::SetFrameLimit(5000);
        ResetDriverState();
        ResetSplashState();
        ResetScreenState();
    }
};
