/*
 * Compares the new bytes with those the path holds and, unless they match, fills a hidden
 * temporary file in the target's folder and renames it over the target. The order is fixed: mode,
 * bytes, close, rename. The first error stops the later steps, becomes the problem text and has
 * the temporary file removed.
 */
#include "common/write_if_changed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/file_kind.h"
#include "common/input_file.h"

namespace {

bool Fail(std::string& problem, const std::string& why) {
    problem = "cannot be written: " + why;
    return false;
}

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        // A write of nothing sets no errno and could repeat forever, so it is reported as a full
        // disk.
        if (wrote == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

bool WriteIfChanged(const std::string& path, const std::string& bytes, std::string& problem) {
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return Fail(problem, errno == ELOOP ? StatProblem(errno) : std::strerror(errno));
    if (exists && !S_ISREG(status.st_mode)) return Fail(problem, NotRegular(status.st_mode));
    // Sizes are compared first, so a file of another length is not read; one that cannot be read
    // counts as different.
    if (exists && static_cast<std::size_t>(status.st_size) == bytes.size()) {
        std::string old;
        InputProblem ignored;
        if (ReadInputFile(path, {"an output", bytes.size(), 0}, old, ignored) && old == bytes) return true;
    }
    // Through a link, the file it names is replaced and the link stays.
    std::string target = path;
    if (exists) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) target = resolved;
    }
    const std::size_t slash = target.rfind('/');
    // The folder keeps its slash: "out/a.txt" gives "out/.a.txt.XXXXXX", beside the target,
    // because rename cannot cross file systems.
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return Fail(problem, std::strerror(errno));
    // mkstemp makes it private; the output gets the mode the file had, or the one a new file gets.
    mode_t mode = status.st_mode & 07777;
    if (!exists) {
        // umask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // mode 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int error = fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) ? errno : 0;
    // close can report a late write error, but must not replace an earlier one.
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error == 0) return true;
    unlink(temporary.c_str());
    return Fail(problem, std::strerror(error));
}

bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes, std::string& problem) {
    return WriteIfChanged(path, std::string(bytes.begin(), bytes.end()), problem);
}
