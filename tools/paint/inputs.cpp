/*
 * Reads the font strip, the page names and the issue's name, and checks each before anything is
 * drawn. Problems go to the shared Diagnostics under the path they came from. A failed read comes
 * back as false or as an empty result, never as a partial one.
 */
#include "inputs.h"

#include <cstdlib>

#include "common/cp437.h"
#include "common/input_file.h"
#include "tools/pagec/issue_data.h"
#include "tools/pagec/names.h"

bool ReadFontStrip(const std::string& path, GlyphStrip& font, Diagnostics& diagnostics) {
    std::string bytes;
    InputProblem problem;
    if (!ReadInputFile(path, GeneratedBound, bytes, problem)) {
        diagnostics.Error(path, 0, problem.message);
        return false;
    }
    if (!font.Load(bytes)) {
        diagnostics.Error(path, 0, "not a 12 x 2048 font strip of palette indices 0..7");
        return false;
    }
    return true;
}

std::vector<PageName> ReadPageNames(const std::string& path, Diagnostics& diagnostics) {
    const std::vector<std::string> lines = ReadSource(path, diagnostics);
    const std::vector<std::string> names = ParsePageNames(path, lines, diagnostics);
    if (diagnostics.HasErrors()) return {};
    std::vector<PageName> pages;
    for (std::size_t page = 1; page < names.size(); ++page) pages.push_back({names[page], 0});
    // The line that named each page, for errors about how its name fits.
    for (const auto& [at, line] : SettingLines(path, lines, diagnostics)) {
        // atoi gives 0 for a field that is no number, and the range check then drops it.
        const int page = std::atoi(SplitFields(line)[0].c_str());
        if (page >= 1 && page <= static_cast<int>(pages.size())) pages[static_cast<std::size_t>(page - 1)].line = at;
    }
    return pages;
}

std::string ReadIssueName(const std::string& path, Diagnostics& diagnostics) {
    // Counting entries keeps messages recorded earlier from failing this read; one added by
    // ReadSource ends it.
    const std::size_t reported = diagnostics.entries.size();
    const std::vector<std::string> lines = ReadSource(path, diagnostics, GeneratedBound);
    if (diagnostics.entries.size() != reported) return "";
    const Cp437Line name = ToCp437(lines.empty() ? std::string() : Trim(lines.front()));
    if (!name.badCharacter.empty()) {
        diagnostics.Error(path, 1, name.badCharacter + " is not in code page 437");
        return "";
    }
    if (name.bytes.empty()) diagnostics.Error(path, 1, "no issue name");
    return name.bytes;
}
