/*
 * Reads a regular file into memory within a bound and splits text into lines. ReadInputFile checks
 * the path, opens it, checks the open descriptor again and then reads; SplitTextLines works on
 * text already in memory, and ReadTextFile chains the two. Failures end in Fail, which fills the
 * InputProblem, and the output is left empty then.
 */
#include "common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/file_kind.h"

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

std::string OverBound(std::size_t size, const FileBound& bound) {
    return std::to_string(size) + " bytes, over the bound of " + SizeText(bound.bytes) + " for " + bound.kind;
}

// Returns false so that a caller can record the problem and leave in one statement.
bool Fail(InputProblem& problem, std::string message, int line = 0) {
    problem = {line, std::move(message)};
    return false;
}

}  // namespace

bool ReadInputFile(const std::string& path, const FileBound& bound, std::string& bytes, InputProblem& problem) {
    bytes.clear();
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return Fail(problem, StatProblem(errno));
    if (!S_ISREG(status.st_mode)) return Fail(problem, NotRegular(status.st_mode));
    if (static_cast<std::size_t>(status.st_size) > bound.bytes)
        return Fail(problem, OverBound(static_cast<std::size_t>(status.st_size), bound));
    // Never blocking, and looked at again once open: the name may have been given to a FIFO in between.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(problem, "cannot be read: " + std::string(std::strerror(errno)));
    // Once the file is open, failures are noted here instead of returned at once, so that the
    // close below is reached on each path.
    std::string message;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        message = NotRegular(status.st_mode);
    } else {
        // Read to the bound and one byte past it, whatever the size said: a file may grow, and some report none.
        bytes.resize(std::min(bound.bytes + 1, static_cast<std::size_t>(status.st_size) + 1));
        std::size_t size = 0;
        for (;;) {
            // A full buffer either proves the file is over its bound or is doubled, up to one byte
            // past the bound. A file that states size 0 starts with 1 byte, then 2, then 4.
            if (size == bytes.size()) {
                if (size > bound.bytes) break;
                bytes.resize(std::min(bound.bytes + 1, 2 * size));
            }
            const ssize_t got = read(fd, &bytes[size], bytes.size() - size);
            // A signal interrupted the read before any data came; it is tried again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                message = "cannot be read: " + std::string(std::strerror(errno));
                break;
            }
            if (got == 0) break;
            size += static_cast<std::size_t>(got);
        }
        bytes.resize(size);
        // The true size is unknown here, as reading stopped just past the bound, so the message
        // says "more than" the bound.
        if (message.empty() && size > bound.bytes) message = "more than " + OverBound(bound.bytes, bound);
    }
    close(fd);
    if (message.empty()) return true;
    bytes.clear();
    return Fail(problem, message);
}

bool SplitTextLines(const std::string& text, const FileBound& bound, std::vector<std::string>& lines,
                    InputProblem& problem) {
    lines.clear();
    std::size_t at = text.compare(0, 3, ByteOrderMark) == 0 ? 3 : 0;
    while (at < text.size()) {
        // Tested before a line is added, so a text of exactly bound.lines lines passes.
        if (lines.size() == bound.lines) {
            lines.clear();
            return Fail(problem,
                        "more than " + std::to_string(bound.lines) + " lines, over the bound for " + bound.kind);
        }
        // The last line may lack its LF and then ends with the text. In "a\r\nb" the first line
        // has end 2 and stop 1, and the next starts at 3. A text that ends in LF gets no extra
        // empty line.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        // A CR ends a line only with the LF after it.
        const std::size_t stop = end < text.size() && end > at && text[end - 1] == '\r' ? end - 1 : end;
        // The search ends before stop, so the CR of a CR LF is not found. A CR at the very end of
        // the text has no LF after it and is refused.
        if (std::find(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(stop),
                      '\r') != text.begin() + static_cast<std::ptrdiff_t>(stop)) {
            // Taken before lines is cleared, since the count of finished lines gives the number.
            const int line = static_cast<int>(lines.size()) + 1;
            lines.clear();
            return Fail(problem, "a lone CR (carriage return); lines end in LF or CR LF, not in CR alone", line);
        }
        lines.push_back(text.substr(at, stop - at));
        at = end + 1;
    }
    return true;
}

bool ReadTextFile(const std::string& path, const FileBound& bound, std::vector<std::string>& lines,
                  InputProblem& problem) {
    std::string text;
    lines.clear();
    return ReadInputFile(path, bound, text, problem) && SplitTextLines(text, bound, lines, problem);
}
