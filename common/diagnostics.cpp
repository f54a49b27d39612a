/*
 * Formats diagnostics and turns the lines of source and settings files into trimmed code page 437
 * text. SettingLines passes each line through ConvertSourceLine, which reports failures to the
 * shared Diagnostics, and then through Trim. SplitFields works on one line at a time and needs no
 * diagnostics.
 */
#include "common/diagnostics.h"

#include <utility>

#include "common/cp437.h"
#include "common/file_message.h"

std::string FormatDiagnostic(const Diagnostic& d) {
    return FileMessage(d.file, d.line, (d.error ? "" : "warning: ") + d.message);
}

// On failure bytes is left as it was.
bool ConvertSourceLine(const std::string& file, int line, const std::string& utf8, std::string& bytes,
                       Diagnostics& diagnostics) {
    Cp437Line converted = ToCp437(utf8);
    if (!converted.badCharacter.empty()) {
        diagnostics.Error(file, line, converted.Problem());
        return false;
    }
    bytes = std::move(converted.bytes);
    return true;
}

// Strips spaces only; text of nothing but spaces gives an empty string.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<SettingLine> SettingLines(const std::string& file, const std::vector<std::string>& lines,
                                      Diagnostics& diagnostics) {
    std::vector<SettingLine> settings;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        std::string bytes;
        // A bad line is skipped, not the end of the loop, so one run reports them all.
        if (!ConvertSourceLine(file, at, lines[i], bytes, diagnostics)) continue;
        std::string line = Trim(bytes);
        if (line.empty() || line[0] == '#') continue;
        settings.push_back({at, std::move(line)});
    }
    return settings;
}

// Empty fields are kept: "a||b" gives three, a bar at the end adds an empty one, and an empty line
// gives one empty field.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(Trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}
