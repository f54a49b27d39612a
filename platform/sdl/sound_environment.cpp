#include "platform/sdl/sound_environment.h"

#include <cstdlib>

void PrepareSoundEnvironment() {
#if !defined(_WIN32)
    // Where no login session names a runtime folder, PulseAudio's client makes one in the temporary folder
    // and links it from HOME, making HOME itself when it is missing, to look for a server of the user's own
    // that no session started; it then spawns none as root either. Asked for the system-wide server alone, it
    // writes nothing.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && std::getenv("PULSE_RUNTIME_PATH") == nullptr)
        setenv("PULSE_SERVER", "unix:/var/run/pulse/native", 0);
    // What it would say about a read-only HOME or a lack of file descriptors goes to the system log.
    if (std::getenv("PULSE_LOG") == nullptr && std::getenv("PULSE_LOG_JOURNAL") == nullptr)
        setenv("PULSE_LOG_SYSLOG", "1", 0);
#endif
}
