/*
 * Turns a file's mode, an errno value or a byte count into the wording that messages about files
 * use.
 */
#include "common/file_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string NotRegular(mode_t mode) {
    const char* what = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a FIFO"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "neither file nor folder";
    return std::string("not a regular file (") + what + ")";
}

std::string StatProblem(int error) {
    if (error == ELOOP) return "not a regular file (a loop of symbolic links)";
    if (error == ENOENT) return "does not exist";
    return "cannot be read: " + std::string(std::strerror(error));
}

// Whole mebibytes only are shortened: 1048576 gives "1 MiB", while 1572864 stays "1572864 bytes".
// A count of 0 divides evenly too and gives "0 MiB".
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t Mebibyte = std::size_t{1} << 20;
    return bytes % Mebibyte == 0 ? std::to_string(bytes / Mebibyte) + " MiB" : std::to_string(bytes) + " bytes";
}
