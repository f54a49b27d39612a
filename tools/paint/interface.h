// The interface background: every control at its hotspot, the black text box and ticker strip, the blue
// status field, and between them a deck in the splash's inks: two windows onto its dusk beside the tune
// tabs, the logo on the title plate, the issue's month, page numbers beside the buttons and the horizon
// line above the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "common/diagnostics.h"
#include "inputs.h"

// The plate above the status window that carries the small logo.
constexpr Box TitlePlate{262, 36, 515, 54};

// 0x00RRGGBB, x + 800 * y; empty after an error, which names the file and line of the name that does not fit.
std::vector<std::uint32_t> PaintInterface(const GlyphStrip& font, const std::vector<PageName>& names,
                                          const std::string& namesFile, const std::string& issue,
                                          const std::string& issueFile, Diagnostics& diagnostics);
