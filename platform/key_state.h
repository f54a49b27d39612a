// Windows-style asynchronous key state, fed by a platform's key events and read by GetAsyncKeyState.
#pragma once

#include <cstdint>

namespace platform {

// A fresh press; auto-repeat must not call it, or a held key would read as pressed again.
void KeyStateDown(int virtualKey);
void KeyStateUp(int virtualKey);
// Bit 15 down now, bit 0 pressed since the previous query; clears bit 0.
std::int16_t KeyStateQuery(int virtualKey);
void ResetKeyState();

}  // namespace platform
