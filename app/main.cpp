/*
 * Reads the command line, answers help, version and usage errors itself, and otherwise runs the
 * program, returning its status to the system. Requested texts go to stdout, complaints to stderr.
 */
#include <cstdio>
#include <new>

#include "app/command_line.h"
#include "app/driver.h"
#include "platform/framebuffer_window.h"

namespace {

// The name the program was started by, for its messages.
const char* ProgramName(const char* path) {
    // The name moves past each separator, so "/usr/bin/vornalis" ends as "vornalis". A missing or
    // empty path takes the fixed name.
    const char* name = path != nullptr && *path != '\0' ? path : "vornalis";
    for (const char* at = name; *at != '\0'; ++at)
        if (*at == '/' || *at == '\\') name = at + 1;
    return name;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* program = ProgramName(argc > 0 ? argv[0] : nullptr);
    const CommandLine line = ReadCommandLine(argc, argv);
    switch (line.action) {
        case CommandAction::Help: std::fputs(HelpText(program).c_str(), stdout); return 0;
        case CommandAction::Version: std::fputs(VersionText(program).c_str(), stdout); return 0;
        case CommandAction::Usage:
            std::fprintf(stderr, "%s: %s\n%s", program, line.error.c_str(), HelpText(program).c_str());
            return ExitUsage;
        case CommandAction::Run: break;
    }
    try {
        const int status = RunProgram(WithKeptPlace(line.options));
        // RunProgram returns nonzero only when the display did not open, so OpenFailure's text
        // fits each such status.
        if (status != 0) std::fprintf(stderr, "%s: %s\n", program, platform::OpenFailure());
        return status;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
        return ExitCannotRun;
    }
}
