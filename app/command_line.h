// The command line: what a desktop user or an editor may ask of the program before it starts.
#pragma once

#include <string>

#include "app/driver.h"

// The exit status of a command line the program does not understand.
constexpr int ExitUsage = 2;

enum class CommandAction { Run, Help, Version, Usage };

struct CommandLine {
    CommandAction action = CommandAction::Run;
    StartOptions options;
    // Of Usage: what was wrong, as a phrase.
    std::string error;
};

// Reads the arguments with getopt_long, printing nothing; no argument is the program as it always starts.
CommandLine ReadCommandLine(int argc, char* argv[]);
// --help's text, also shown after a usage error.
std::string HelpText(const char* program);
// --version's text.
std::string VersionText(const char* program);
