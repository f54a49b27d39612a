// The status window (page, tune or mute notice, composer, time of day) and the selection marks.
#pragma once

// Seven lines clipped to the blue panel, 266..511 by 61..150; the time is read anew every frame.
void DrawStatusWindow();
// Red boxes over the selected page's button, the selected tune's tab and, while the sound is off, the mute tab.
void DrawSelectionMarks();
