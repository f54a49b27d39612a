/*
 * Fills fixed-size tables of names from numbered settings lines. Both parsers take the same path:
 * ReadSlotLines gives the lines, SplitFields cuts them up, and the number in the first field picks
 * a slot, where seen keeps the source line that claimed it. A refused line is reported and passed
 * over, so one run can report several mistakes; its slot stays empty and the result keeps its full
 * size. Slots without a line are reported last, once all lines have had their chance to claim one.
 */
#include "names.h"

#include "gfx/layout.h"
#include "source_text.h"

namespace {

// Names are in code page 437, so bytes count as characters. A name of exactly MaxNameCharacters
// still passes.
bool CheckName(const std::string& file, int at, const std::string& what, const std::string& name,
               Diagnostics& diagnostics) {
    if (static_cast<int>(name.size()) <= MaxNameCharacters) return true;
    diagnostics.Error(file, at,
                      what + " has at most " + std::to_string(MaxNameCharacters) +
                          " characters, what the status window shows; this one has " + std::to_string(name.size()));
    return false;
}

// The lines that carry something, as every settings file of the issue is read, and whether all of them
// converted: a line that did not could have been any slot's, so the slots left empty are named only then.
std::vector<SettingLine> ReadSlotLines(const std::string& file, const std::vector<std::string>& lines,
                                       Diagnostics& diagnostics, bool& everyLineRead) {
    // Compares the number of entries before and after, so whatever SettingLines reports makes
    // everyLineRead false.
    const std::size_t reported = diagnostics.entries.size();
    std::vector<SettingLine> settings = SettingLines(file, lines, diagnostics);
    everyLineRead = diagnostics.entries.size() == reported;
    return settings;
}

}  // namespace

std::vector<Tune> ParseTunes(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    std::vector<Tune> tunes(TuneCount);
    // 0 means that no line has claimed the slot, which relies on source lines being counted from
    // 1.
    std::vector<int> seen(TuneCount, 0);
    bool everyLineRead = true;
    for (const auto& [at, line] : ReadSlotLines(file, lines, diagnostics, everyLineRead)) {
        const std::vector<std::string> fields = SplitFields(line);
        // The field count is tested before the fields are indexed. The number must be a single
        // character, so '01' is refused here, while ParsePageNames leaves the whole field to
        // SlotNumber.
        const int tune = fields.size() == 3 && !fields[1].empty() && !fields[2].empty() && fields[0].size() == 1
                             ? SlotNumber(fields[0], TuneCount)
                             : 0;
        if (tune == 0) {
            diagnostics.Error(file, at,
                              "expected 'N | Title | Composer' with N from 1 to " + std::to_string(TuneCount));
            continue;
        }
        // Tunes are stored from 0: tune 3 goes to tunes[2].
        const std::size_t n = static_cast<std::size_t>(tune - 1);
        if (seen[n] != 0) {
            diagnostics.Error(file, at,
                              "tune " + fields[0] + " is given twice; the first is on line " + std::to_string(seen[n]));
            continue;
        }
        // Claimed before the lengths are checked: a tune whose title is too long is reported for
        // that alone and not as missing too, and a second line for it still counts as a repeat.
        seen[n] = at;
        const Tune named{fields[1], fields[2]};
        if (CheckName(file, at, "a title", named.title, diagnostics) &&
            CheckName(file, at, "a composer's name", named.composer, diagnostics))
            tunes[n] = named;
    }
    for (std::size_t n = 0; n < seen.size(); ++n)
        if (seen[n] == 0 && everyLineRead) diagnostics.Error(file, 0, "tune " + std::to_string(n + 1) + " is missing");
    return tunes;
}

std::vector<std::string> ParsePageNames(const std::string& file, const std::vector<std::string>& lines,
                                        Diagnostics& diagnostics) {
    // One slot more than there are pages, so that the page number is the index: page 3 is
    // names[3], unlike the tunes.
    std::vector<std::string> names(PageCount + 1);
    std::vector<int> seen(PageCount + 1, 0);
    bool everyLineRead = true;
    for (const auto& [at, line] : ReadSlotLines(file, lines, diagnostics, everyLineRead)) {
        const std::vector<std::string> fields = SplitFields(line);
        const int page = fields.size() == 2 && !fields[1].empty() ? SlotNumber(fields[0], PageCount) : 0;
        if (page == 0) {
            diagnostics.Error(file, at, "expected 'N | Page name' with N from 1 to " + std::to_string(PageCount));
            continue;
        }
        const std::size_t slot = static_cast<std::size_t>(page);
        if (seen[slot] != 0) {
            diagnostics.Error(
                file, at,
                "page " + std::to_string(page) + " is named twice; the first is on line " + std::to_string(seen[slot]));
            continue;
        }
        seen[slot] = at;
        if (CheckName(file, at, "a page name", fields[1], diagnostics)) names[slot] = fields[1];
    }
    for (int page = 1; page <= PageCount; ++page)
        if (seen[static_cast<std::size_t>(page)] == 0 && everyLineRead)
            diagnostics.Error(file, 0, "page " + std::to_string(page) + " has no name");
    return names;
}
