/*
 * Turns the arguments into a CommandLine and builds the help and version texts, leaving the
 * printing to the caller. ReadCommandLine collects start options and an action while getopt_long
 * walks the arguments; the first one it cannot accept ends the walk with a Usage result. The walk
 * runs on getopt's global variables, so two calls must not overlap.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>

#include "gfx/layout.h"
#include "platform/framebuffer_window.h"

namespace {

// The letters are only what getopt_long returns: the option string in ReadCommandLine lists no
// short options, so -h is refused.
enum Option { HelpOption = 'h', VersionOption = 'V', WindowOption = 'w', PageOption = 'p' };

const option OptionTable[] = {
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {"window", no_argument, nullptr, WindowOption},
    {"page", required_argument, nullptr, PageOption},
    {nullptr, 0, nullptr, 0},
};

// A page number as written, digits only: "3", not "+3", " 3" or "3x".
bool ReadPage(const char* text, int& page) {
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // A number too large for long sets errno, which is why it is cleared first. On a refusal page
    // keeps its old value.
    if (errno != 0 || *end != '\0' || value < 1 || value > PageCount) return false;
    page = static_cast<int>(value);
    return true;
}

CommandLine Usage(std::string error) {
    CommandLine line;
    line.action = CommandAction::Usage;
    line.error = std::move(error);
    return line;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char* argv[]) {
    CommandLine line;
    // 0 starts getopt afresh, as each call reads a new command line; its own messages are off.
    optind = 0;
    opterr = 0;
    for (;;) {
        // The index of the argument about to be read, noted because getopt_long moves optind past
        // it. Before the first call optind is 0, yet reading begins at argv[1].
        const int previous = optind == 0 ? 1 : optind;
        const int option = getopt_long(argc, argv, "+", OptionTable, nullptr);
        if (option == -1) break;
        switch (option) {
            case HelpOption: line.action = CommandAction::Help; break;
            case VersionOption:
                // Version replaces only Run, so --help wins over --version in either order.
                if (line.action == CommandAction::Run) line.action = CommandAction::Version;
                break;
            case WindowOption: line.options.windowed = 1; break;
            case PageOption:
                if (!ReadPage(optarg, line.options.firstPage))
                    return Usage("--page takes a page from 1 to " + std::to_string(PageCount) + ", not '" + optarg +
                                 "'");
                break;
            default: {
                // getopt_long names the option it refused in optopt, a long one only where it is known.
                const std::string given = argv[previous];
                // A refused -h sets optopt too, so the leading -- is tested as well. For --help=x
                // optopt is 'h', and the message names '--help', cut at the equals sign.
                const bool known = optopt != 0 && given.compare(0, 2, "--") == 0;
                if (known && optopt == PageOption) return Usage("--page needs a page number");
                if (known) return Usage("'" + given.substr(0, given.find('=')) + "' takes no value");
                return Usage("unknown option '" + given + "'");
            }
        }
    }
    // The + stops the walk at the first argument that is no option: in "x --help" the x is
    // reported and --help is not reached.
    if (optind < argc) return Usage(std::string("unexpected argument '") + argv[optind] + "'");
    return line;
}

std::string HelpText(const char* program) {
    // A parent process sees only the low eight bits of an exit status, so ExitNoDisplay, -1, is
    // printed as 255.
    const auto number = [](int value) { return std::to_string(value & 0xff); };
    return std::string("Usage: ") + program + " [--window] [--page N]\n" +
           "VORNALIS, the monthly chart magazine, with its music. It takes over the screen\n"
           "at 800 x 600; Escape or its X tab ends it.\n"
           "\n"
           "  --window     open in an 800 x 600 window, enlarged by the largest whole number\n"
           "               the desktop has room for, instead of taking over the screen\n"
           "  --page N     open on page N, 1 to " +
           number(PageCount) +
           ", after the splash\n"
           "  --help       print this help and end\n"
           "  --version    print the version and end\n"
           "\n"
           "Exit status:\n"
           "  0    the reader ended it\n"
           "  " +
           number(ExitCannotRun) + "    a display was found, but memory or a window for it could not be had\n" + "  " +
           number(ExitUsage) + "    a command line it does not understand\n" + "  " +
           number(platform::DisplayLostStatus) + "    the display closed while it ran\n" + "  " +
           number(ExitNoDisplay) + "  no display was found\n";
}

std::string VersionText(const char* program) {
    return std::string(program) + " " VORNALIS_VERSION_TEXT ", the " VORNALIS_ISSUE_TEXT
                                  " issue\n" VORNALIS_COPYRIGHT_TEXT "; MIT licence.\n";
}
