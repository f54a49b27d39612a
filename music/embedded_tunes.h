// The four modules, built by tools/xmc from assets/music and built in by tools/embed, and the gains
// tools/loudness measured for them.
#pragma once

#include <cstddef>

extern const unsigned char Tune1Xm[];
extern const std::size_t Tune1XmSize;
extern const unsigned char Tune2Xm[];
extern const std::size_t Tune2XmSize;
extern const unsigned char Tune3Xm[];
extern const std::size_t Tune3XmSize;
extern const unsigned char Tune4Xm[];
extern const std::size_t Tune4XmSize;
// The factor each tune's sound is scaled by (slot 0 unused): all four play equally loud.
extern const double TuneGainTable[];
