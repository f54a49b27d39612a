/*
 * Matches the files of a folder to page numbers by their names alone, without opening them.
 * FindPageFiles collects the folder's entries, sorts them, and passes each name through a chain of
 * tests, of which the first to fail decides whether it is skipped, warned of or refused. What
 * passes fills the slot of its number, and the slots still empty at the end are reported. PageFile
 * runs the same search for one page and reads the diagnostics to see whether the answer is clear.
 */
#include "page_files.h"

#include <algorithm>

#include "gfx/layout.h"
#include "source_text.h"

namespace {

// What the build's files give a meaning (quotes, escapes, variables, list separators, line ends) cannot be
// in a source's name: the build could not name the file it depends on.
char UnsafeCharacter(const std::string& name) {
    // The cast keeps bytes from 128 on from being negative and so counted as control characters;
    // accented letters in a name pass.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '$' || c == ';')
            return c;
    return 0;
}

}  // namespace

std::vector<std::string> FindPageFiles(const std::filesystem::path& pages, Diagnostics& diagnostics) {
    std::vector<std::string> files(PageCount + 1);
    std::vector<std::filesystem::path> entries;
    // With an error code, a folder that cannot be opened gives no entries instead of throwing, and
    // is reported after the loop.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pages, error))
        // A folder, a FIFO or a loop of links named like a page is the page's source, which the reader refuses.
        entries.push_back(entry.path());
    if (error) diagnostics.Error(pages.string(), 0, "cannot be read");
    // A folder is listed in no fixed order. Sorting makes the messages come in the same order each
    // time, and decides which of two sources counts as the first.
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& path : entries) {
        const std::string name = path.filename().string();
        const std::string suffix = ".txt";
        // The length is tested before the subtraction, which would wrap round for a name shorter
        // than '.txt'.
        if (name[0] == '.' || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // More than seven characters, so '01-.txt', which has no subject, is not like a page and
        // '01-a.txt' is.
        const bool pageLike = name.size() > 3 + suffix.size() && IsDigit(name[0]) && IsDigit(name[1]) && name[2] == '-';
        if (!pageLike) {
            diagnostics.Warn(path.string(), 0, "is not named like a page, NN-subject.txt, and is ignored");
            continue;
        }
        if (const char c = UnsafeCharacter(name)) {
            diagnostics.Error(path.string(), 0,
                              std::string("the build cannot take a file name with '") + c +
                                  "' in it; rename the file (letters, digits, spaces and - _ . are safe)");
            continue;
        }
        const int id = SlotNumber(name.substr(0, 2), PageCount);
        if (id == 0) {
            diagnostics.Error(
                path.string(), 0,
                "there is no page " + name.substr(0, 2) + "; pages are 01 to " + std::to_string(PageCount));
            continue;
        }
        std::string& slot = files[static_cast<std::size_t>(id)];
        // The earlier name keeps the slot and the later one gets the error: of 01-a.txt and
        // 01-b.txt, the message is about the second.
        if (!slot.empty())
            diagnostics.Error(path.string(), 0,
                              "a second source of page " + name.substr(0, 2) + " beside " + slot + "; keep one");
        else
            slot = path.string();
    }
    // Nothing is called missing when the folder could not be read, since that one error explains
    // it. A page whose only file was refused for its name is reported here as well.
    for (int id = 1; id <= PageCount; ++id)
        if (files[static_cast<std::size_t>(id)].empty() && !error)
            diagnostics.Error(pages.string(), 0,
                              "no source for page " + std::to_string(id) + " (" + (id < 10 ? "0" : "") +
                                  std::to_string(id) + "-subject.txt)");
    return files;
}

// The id indexes the result directly, so it must be within 0..PageCount. The diagnostics are
// local: the caller sees none of them, only an empty result.
std::string PageFile(const std::filesystem::path& pages, int id) {
    Diagnostics diagnostics;
    const std::vector<std::string> files = FindPageFiles(pages, diagnostics);
    const std::string prefix = std::string(id < 10 ? "0" : "") + std::to_string(id) + "-";
    // With two sources the slot still holds the first, so the error is what gives the clash away:
    // for page 7 it names a file that begins with '07-'.
    for (const Diagnostic& d : diagnostics.entries)
        if (d.error && std::filesystem::path(d.file).filename().string().rfind(prefix, 0) == 0) return "";
    return files[static_cast<std::size_t>(id)];
}
