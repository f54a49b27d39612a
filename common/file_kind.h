// What a path that is not a plain file is, in the words the tools' messages use for it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// "not a regular file (a folder)", "(a FIFO)", "(a device)", "(a socket)".
std::string NotRegular(mode_t mode);
// Why a path could not be looked at, from stat's errno: a loop of links is not a regular file either.
std::string StatProblem(int error);
// "1 MiB" or "1000 bytes".
std::string SizeText(std::size_t bytes);
