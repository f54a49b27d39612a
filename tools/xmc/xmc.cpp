/*
 * Runs the build from song source to module bytes, and checks a module made elsewhere. BuildModule
 * charges the header, patterns and instrument headers to one SynthesisBudget, which Synthesise
 * also receives, then hands the song and sounds to WriteXm.
 */
#include "xmc.h"

#include "song_reader.h"
#include "synth.h"
#include "text.h"
#include "xm_file.h"
#include "xm_writer.h"

std::vector<std::uint8_t> BuildModule(const std::vector<std::string>& lines, const Limits& limits) {
    const Song song = ReadSong(lines, limits);
    SynthesisBudget budget(limits);
    budget.AddBytes(XmHeaderBytes, 1, "the module header");
    for (const Pattern& pattern : song.patterns) {
        budget.AddBytes(PatternHeaderBytes + PackPattern(pattern).size(), pattern.line,
                        "pattern '" + pattern.name + "'");
    }
    std::vector<InstrumentSound> sounds;
    for (const Instrument& inst : song.instruments) {
        budget.AddBytes(InstrumentHeaderBytes(inst), inst.line, "instrument '" + inst.name + "'");
        sounds.push_back(Synthesise(inst, budget));
    }
    return WriteXm(song, sounds);
}

void CheckModule(const std::vector<std::uint8_t>& bytes, const Limits& limits) {
    // The result is dropped: reading throws on the first fault, and that is the check.
    ReadXm(bytes);
    if (bytes.size() > limits.trackerModuleBytes) {
        Fail(0, "the module takes " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                    std::to_string(limits.trackerModuleBytes));
    }
}
