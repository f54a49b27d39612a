// vornalis-module-table MODULE...: one line each of what a listener hears of a module as the program renders
// it, for holding our tunes beside modules made by hand: length, loudness and its range, true peak, the
// correlation of left and right, the octaves at both ends and the air above 19.5 kHz against the whole, the
// spectral centroid, and how many strike levels its kicks and hats take (found by their names).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "hearing.h"
#include "measure.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool NamedAny(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("%-28s %6s %7s %5s %6s %5s %7s %7s %8s %8s %5s %4s\n", "module", "length", "LUFS", "LRA", "dBTP",
                "corr", "31.5Hz", "16kHz", ">19.5kHz", "centroid", "kick", "hat");
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ModuleRender render;
        if (!render.Load(bytes.data(), bytes.size())) {
            std::printf("%s: libxmp cannot load it\n", argv[i]);
            continue;
        }
        const std::vector<std::string> names = render.Facts().instrumentNames;
        const Hearing heard = Listen(bytes, 1.0, {}, 900.0);
        const Spectrum spectrum = StereoSpectrum(heard.pcm, RenderRate);
        std::set<int> kicks;
        std::set<int> hats;
        for (const HeardNote& note : heard.notes) {
            if (note.instrument < 1 || note.instrument > static_cast<int>(names.size())) continue;
            const std::string name = Lower(names[static_cast<std::size_t>(note.instrument - 1)]);
            if (NamedAny(name, {"kick", "bd", "bass drum", "bassdrum", "bass-drum"})) kicks.insert(note.volume);
            if (NamedAny(name, {"hat", "hh", "hihat", "hi-hat"})) hats.insert(note.volume);
        }
        std::string shown = argv[i];
        shown = shown.substr(shown.find_last_of('/') + 1);
        const int seconds = static_cast<int>(std::lround(heard.Seconds()));
        std::printf("%-28s %3d:%02d %7.2f %5.1f %6.2f %5.2f %7.1f %7.1f %8.1f %8.0f %5zu %4zu\n", shown.c_str(),
                    seconds / 60, seconds % 60, IntegratedLoudness(heard.pcm, RenderRate),
                    LoudnessRange(ShortTermLoudness(heard.pcm, RenderRate)), TruePeakDb(heard.pcm),
                    Correlation(heard.pcm), OctaveDb(spectrum, 31.5), OctaveDb(spectrum, 16000.0),
                    BandDb(spectrum, 19500.0, RenderRate), Centroid(spectrum), kicks.size(), hats.size());
    }
    return 0;
}
