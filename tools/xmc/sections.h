// Where one pattern gives way to the next in the order: a held pad ties over, a voice that is not a drone
// is released.
#pragma once

#include "song.h"

// Once the order is known: a held pad voice's first strike becomes a glide where every pattern before it
// ends with its instrument sounding on the channel, and a channel left sounding a held instrument that is
// not a drone is keyed off on the next pattern's first row where that row strikes nothing and no pattern
// before it leaves a drone there.
void JoinSections(Song& song);
