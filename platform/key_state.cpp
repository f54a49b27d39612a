/*
 * Keeps two flags per key, set by the down and up events, and packs them into one Windows-style
 * word when queried.
 */
#include "platform/key_state.h"

#include <array>

namespace platform {
namespace {

struct KeyFlags {
    bool down;
    bool pressedSinceQuery;
};

// Indexed by virtual-key code; codes outside 0..255 have no state.
std::array<KeyFlags, 256> KeyStateTable{};

bool ValidKey(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }

}  // namespace

void KeyStateDown(int virtualKey) {
    if (!ValidKey(virtualKey)) return;
    KeyStateTable[static_cast<std::size_t>(virtualKey)] = {true, true};
}

void KeyStateUp(int virtualKey) {
    if (!ValidKey(virtualKey)) return;
    // The pressed flag stays, so a tap that begins and ends between two queries still reads as 1.
    KeyStateTable[static_cast<std::size_t>(virtualKey)].down = false;
}

std::int16_t KeyStateQuery(int virtualKey) {
    if (!ValidKey(virtualKey)) return 0;
    KeyFlags& key = KeyStateTable[static_cast<std::size_t>(virtualKey)];
    const unsigned state = (key.down ? 0x8000u : 0u) | (key.pressedSinceQuery ? 1u : 0u);
    key.pressedSinceQuery = false;
    // A held key reads 0x8001 once, then 0x8000; as a signed value both are negative.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(state));
}

void ResetKeyState() { KeyStateTable = {}; }

}  // namespace platform
