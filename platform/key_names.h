// Every key the program reads, by the names the platforms and the input scripts know it by.
#pragma once

#include "platform/system.h"

namespace platform {

struct KeyName {
    int virtualKey;
    const char* name;        // in an input script: SDL's name of the key, in lower case
    const char* browserKey;  // the browser's KeyboardEvent.key
};

inline constexpr KeyName KeyNameTable[] = {{VkUp, "up", "ArrowUp"},        {VkDown, "down", "ArrowDown"},
                                           {VkPageUp, "pageup", "PageUp"}, {VkPageDown, "pagedown", "PageDown"},
                                           {VkSpace, "space", " "},        {VkHome, "home", "Home"},
                                           {VkEnd, "end", "End"},          {VkEscape, "escape", "Escape"}};

}  // namespace platform
