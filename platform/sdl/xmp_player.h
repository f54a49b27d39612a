// What the SDL player tells the programs that drive it besides the program (the listening tool).
#pragma once

#include "platform/common/module_render.h"

// Where the tune heard now is; false when nothing sounds.
bool XmPosition(RenderPosition& position);
