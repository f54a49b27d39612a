// loudness TUNES.txt OUT.cpp OUT.txt SOURCE MODULE [SOURCE MODULE ...]: renders each built module as the
// program plays it, measures its loudness and true peak and writes TuneGainTable, the factor the player
// scales each tune by so that all play alike, and the same factors a line each for the tools that play a
// tune as the program does. A module that cannot be read, that libxmp cannot load or that plays nothing stops
// the build with its source's name (and the module's, where it is the file); a module whose own name is not
// the title tunes.txt gives it is warned about.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostics.h"
#include "common/file_message.h"
#include "common/input_file.h"
#include "common/write_if_changed.h"
#include "measure.h"
#include "platform/common/module_render.h"
#include "tools/pagec/names.h"
#include "tune_gains.h"

namespace {

// Longer than any pass a tune may take: a module that never comes back to its start is measured this far.
constexpr int MaxSeconds = 20 * 60;

bool Render(const std::string& path, Pcm& pcm, std::string& title, std::string& fault) {
    std::string bytes;
    InputProblem problem;
    if (!ReadInputFile(path, ModuleBound, bytes, problem)) {
        fault = "its module " + path + ": " + problem.message;
        return false;
    }
    ModuleRender render;
    if (!render.Load(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
        fault = "its module " + path + ": libxmp cannot load it";
        return false;
    }
    title = render.Facts().title;
    const std::int16_t* tick = nullptr;
    for (int frames; (frames = render.NextTick(tick)) > 0 && render.Position().loops == 0;) {
        pcm.insert(pcm.end(), tick, tick + 2 * frames);
        if (pcm.size() > static_cast<std::size_t>(MaxSeconds) * RenderRate * 2) break;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || (argc - 4) % 2 != 0) {
        std::cerr << "usage: loudness TUNES.txt OUT.cpp OUT.txt SOURCE MODULE [SOURCE MODULE ...]\n";
        return 2;
    }
    const std::string tunesPath = argv[1];
    std::vector<std::string> tunesLines;
    InputProblem problem;
    if (!ReadTextFile(tunesPath, SettingsBound, tunesLines, problem)) {
        PrintFileError(tunesPath, problem.line, problem.message);
        return 1;
    }
    Diagnostics diagnostics;
    const std::vector<Tune> names = ParseTunes(tunesPath, tunesLines, diagnostics);
    std::vector<TuneLevel> levels;
    bool failed = false;
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string source = argv[i];
        const std::size_t tune = levels.size();
        Pcm pcm;
        std::string title;
        std::string fault;
        TuneLevel level;
        if (Render(argv[i + 1], pcm, title, fault)) {
            level.lufs = IntegratedLoudness(pcm, RenderRate);
            level.peakDb = TruePeakDb(pcm);
            if (!std::isfinite(level.lufs) || level.lufs < -70.0) fault = "it plays nothing a listener would hear";
        }
        if (!fault.empty()) {
            PrintFileError(source, 0, fault);
            failed = true;
        } else if (tune < names.size() && !names[tune].title.empty() && names[tune].title != title) {
            std::cerr << source << ": warning: the module is named '" << title << "'; the status window shows '"
                      << names[tune].title << "' from " << tunesPath << "\n";
        }
        levels.push_back(level);
    }
    if (failed) return 1;
    const std::vector<double> gains = MatchGains(levels);
    std::string table =
        "// Made by tools/loudness from the built modules.\n#include \"music/embedded_tunes.h\"\n\n"
        "const double TuneGainTable[] = {1.0";
    std::string lines;
    for (std::size_t t = 0; t < gains.size(); ++t) {
        char line[160];
        std::snprintf(line, sizeof line, "tune %zu: %.2f LUFS, true peak %.2f dBTP, played at %+.2f dB\n", t + 1,
                      levels[t].lufs, levels[t].peakDb, gains[t]);
        std::cout << line;
        std::snprintf(line, sizeof line, "%.6f", std::pow(10.0, gains[t] / 20.0));
        table += std::string(", ") + line;
        lines += std::string(line) + "\n";
    }
    table += "};\n";
    for (const auto& [path, bytes] : {std::pair<std::string, const std::string&>{argv[2], table}, {argv[3], lines}}) {
        std::string unwritten;
        if (!WriteIfChanged(path, bytes, unwritten)) {
            PrintFileError(path, 0, unwritten);
            return 1;
        }
    }
    return 0;
}
