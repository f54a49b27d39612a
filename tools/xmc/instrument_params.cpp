/*
 * Holds the instrument parameters as one static table and answers questions about it by plain
 * linear search. A row names its types as a space-separated list, so one row can serve several
 * types and the same key can have different ranges and defaults for different types. The reader
 * first checks a type word against the full type list, then looks up each written key together
 * with that type; a key that exists only for another type is not found. Nothing here changes at
 * run time, so lookups hand out pointers into the table itself.
 */
#include "instrument_params.h"

#include <sstream>

namespace {

// The types that make a sample: the words of Pitched and Drums together. A new type has to be
// added here as well as to its own group, or it would lack the common rows such as vol, pan and
// the envelope keys. "none" is left out, so no row matches it and an instrument of that type takes
// no parameters besides type= itself.
constexpr const char* Sounding = "pulse saw square triangle sine organ pad fm pluck kick snare hat noise";
// Besides selecting the base, rate and tune rows, this list is what IsPitchedType searches. Adding
// a word here therefore also gives that type the default 0,0,64,4 envelope in the instrument
// reader.
constexpr const char* Pitched = "pulse saw square triangle sine organ pad fm pluck";
// Shares no word with Pitched. That keeps the two "rate" rows apart: the pitched one starts at
// 2000 Hz, the drum one at 4000, and a type can match just one of them.
constexpr const char* Drums = "kick snare hat noise";
// The types sharing one harm and one tilt row. The pad has rows of its own for both keys because
// its harm differs: it runs from 1 and defaults to 4096, while here 0 is allowed and the default
// is left empty.
constexpr const char* Waves = "pulse saw square triangle sine";
// 2^31 - 1, the largest value a 32-bit int holds. The reader casts a row's bounds to int before
// parsing an Integer, so a larger bound would not survive the cast. The seed derived when none is
// written is masked to the same 31 bits.
constexpr double MaxSeed = 2147483647.0;

// Compares whole words, not substrings: "saw" is found in "pulse saw square", but "sq" is not.
// Case matters. An empty word never matches, because extraction from the stream skips whitespace
// and yields only non-empty words; nor does a word containing a space.
bool ListHas(const char* list, const std::string& word) {
    std::istringstream words(list);
    // The extraction is the loop's condition, so the loop ends when the list runs out, and an
    // empty list gives no pass at all.
    for (std::string w; words >> w;)
        if (w == word) return true;
    return false;
}

}  // namespace

// Sounding plus "none", written out by hand, so a change to one list needs the same change in the
// other. The reader also prints this text as it stands when it rejects an unknown type. The extern
// declaration in the header gives this const external linkage; without it the name would be local
// to this source.
const char* const InstrumentTypes = "pulse saw square triangle sine organ pad fm pluck kick snare hat noise none";

// clang-format off
const ParamDef ParamTable[] = {
    // The XM instrument around every sample.
    {Sounding, "vol", ParamKind::Hex, "40", 0, 64, "", "hex", "sample volume, as in a pattern's volume column (40 is full)"},
    {Sounding, "pan", ParamKind::Hex, "80", 0, 255, "", "hex", "sample panning, 00 left, 80 centre, FF right"},
    {Sounding, "fade", ParamKind::Integer, "0", 0, 4095, "", "per tick",
     "volume fadeout after key-off (0 holds); an envelope without a sustain point takes 4095 unless given, so a "
     "key-off still ends the note"},
    {Sounding, "bits", ParamKind::Choice, "16", 0, 0, "8|16", "bits", "sample resolution in the module"},
    {Sounding, "loop", ParamKind::Choice, "", 0, 0, "none|forward|pingpong", "",
     "sample loop; by default waves and pads loop forward, fm loops its tail, plucks and drums play once"},
    {Sounding, "seed", ParamKind::Integer, "", 1, MaxSeed, "", "",
     "noise and phase seed; by default taken from the instrument's place in the song"},
    {Sounding, "adsr", ParamKind::List, "", 0, 4000, "", "ticks,ticks,level,ticks",
     "volume envelope attack,decay,sustain(0..64),release; pitched types default to 0,0,64,4, drums to none"},
    {Sounding, "env", ParamKind::Text, "", 0, 65535, "", "tick:level,...",
     "volume envelope points instead of adsr: up to 12, ticks from 0 rising, levels 0..64"},
    {Sounding, "sus", ParamKind::Integer, "", 0, 11, "", "point", "envelope sustain point (adsr sets its own)"},
    {Sounding, "envloop", ParamKind::List, "", 0, 11, "", "point,point", "envelope loop, first and last point"},
    {Sounding, "drone", ParamKind::Choice, "no", 0, 0, "no|yes", "",
     "a voice meant to hold: its notes are not released at a section's end and may sound longer than two bars"},
    {Sounding, "avib", ParamKind::List, "", 0, 255, "", "type,sweep,depth,rate",
     "auto-vibrato: type 0..3 (sine, square, ramp down, ramp up), sweep 0..255 ticks, depth 0..15, rate 0..63"},

    // Pitched samples hold a whole number of samples a cycle, so their loops are seamless.
    {Pitched, "base", ParamKind::Note, "C-4", 0, 95, "", "note", "the note the sample is made at"},
    {Pitched, "rate", ParamKind::Number, "44100", 2000, 96000, "", "Hz",
     "sample rate at the base note (rounded so a cycle is a whole number of samples, 8..8192)"},
    {Pitched, "tune", ParamKind::Number, "0", -100, 100, "", "cents",
     "detuning from the written pitch: two copies a few cents apart on two channels make a wide, beating lead"},
    {"pulse saw square triangle organ pad", "top", ParamKind::Note, "", 0, 95, "", "note",
     "the highest note to be played: harmonics that would pass 20 kHz there are left out (by default only the "
     "sample rate limits them)"},
    {"pulse saw square triangle organ", "zones", ParamKind::Integer, "1", 1, 8, "", "octaves",
     "samples an octave apart from the base note up, each with the harmonics that stay under 20 kHz to the top "
     "of its octave (the last to top= when that is higher): bright low notes and clean high ones"},
    {"pulse saw square triangle organ pad", "reach", ParamKind::Integer, "0", 0, 24, "", "semitones",
     "how far above its written note a note is bent (an arpeggio reaches up to 15): the harmonics stay under "
     "20 kHz that much above each zone's top and above top="},
    {Waves, "harm", ParamKind::Integer, "", 0, 4096, "", "harmonics",
     "harmonic count (by default all the sample holds); 0 is the raw, aliasing wave of old sound chips"},
    {Waves, "tilt", ParamKind::Number, "0", 0, 4, "", "", "extra roll-off: harmonic h is weighted h^-tilt"},
    {"pulse", "duty", ParamKind::Number, "0.5", 0.01, 0.99, "", "", "share of the cycle the pulse is high"},
    {"pulse", "pwm", ParamKind::Number, "0", 0, 0.49, "", "", "pulse-width modulation depth around duty"},
    {"pulse", "pwmrate", ParamKind::Number, "2", 0.05, 50, "", "Hz", "pulse-width modulation speed at the base note"},
    {"organ", "bars", ParamKind::List, "1,0.5,0.25", 0, 1, "", "levels", "drawbar levels of harmonics 1, 2, 3, ..."},
    {"organ", "sub", ParamKind::Number, "0", 0, 1, "", "", "level of the octave below"},
    {"pad", "voices", ParamKind::Integer, "5", 1, 9, "", "voices", "detuned voices"},
    {"pad", "detune", ParamKind::Number, "12", 0, 100, "", "cents", "spread of the outer voices"},
    {"pad", "cycles", ParamKind::Integer, "200", 10, 2000, "", "cycles", "loop length in cycles of the base note"},
    {"pad", "wave", ParamKind::Choice, "saw", 0, 0, "saw|square|triangle|sine", "", "the voices' wave"},
    {"pad", "tilt", ParamKind::Number, "0", 0, 4, "", "", "extra roll-off: harmonic h is weighted h^-tilt"},
    {"pad", "harm", ParamKind::Integer, "4096", 1, 4096, "", "harmonics", "harmonics a voice may have"},
    {"fm", "ratio", ParamKind::Number, "2", 0.25, 16, "", "", "modulator to carrier frequency, a multiple of 0.25"},
    {"fm", "index", ParamKind::Number, "3", 0, 20, "", "", "modulation index at the strike"},
    {"fm", "index2", ParamKind::Number, "0.5", 0, 20, "", "", "modulation index of the looped tail"},
    {"fm", "decay", ParamKind::Number, "0.3", 0.001, 10, "", "s", "time for the brightness to fall by 1/e"},
    {"fm", "len", ParamKind::Number, "0.6", 0.01, 10, "", "s", "length of the strike before the tail loops"},
    {"pluck", "len", ParamKind::Number, "1", 0.05, 8, "", "s", "sample length"},
    {"pluck", "ring", ParamKind::Number, "", 0.01, 30, "", "s", "time to fall by 60 dB (by default len)"},
    {"pluck", "bright", ParamKind::Number, "0.5", 0, 1, "", "", "string brightness (less damping)"},
    {"pluck", "tone", ParamKind::Number, "0.5", 0, 1, "", "", "brightness of the exciting noise"},
    {"pluck", "sub", ParamKind::Number, "0", 0, 2, "", "", "level of a sine at the fundamental, for body"},

    // Drums play as made at C-4; their rate is the sample rate.
    {Drums, "rate", ParamKind::Number, "44100", 4000, 96000, "", "Hz", "sample rate, heard at C-4"},
    {Drums, "air", ParamKind::Number, "13000", 1000, 48000, "", "Hz",
     "where the sound rolls off, 24 dB an octave: the hiss above it is none a listener wants (at half rate= or "
     "over, none)"},
    {"kick", "len", ParamKind::Number, "0.5", 0.02, 4, "", "s", "sample length"},
    {"kick", "f0", ParamKind::Number, "200", 20, 2000, "", "Hz", "pitch at the strike"},
    {"kick", "f1", ParamKind::Number, "50", 20, 2000, "", "Hz", "pitch it falls to"},
    {"kick", "pdecay", ParamKind::Number, "0.035", 0.001, 2, "", "s", "time of the pitch fall"},
    {"kick", "decay", ParamKind::Number, "0.3", 0.005, 4, "", "s", "body decay"},
    {"kick", "click", ParamKind::Number, "0.2", 0, 2, "", "", "level of the noise click at the strike"},
    {"kick", "drive", ParamKind::Number, "1.5", 0.1, 10, "", "", "saturation"},
    {"snare", "len", ParamKind::Number, "0.35", 0.02, 4, "", "s", "sample length"},
    {"snare", "tone", ParamKind::Number, "185", 20, 2000, "", "Hz", "pitch of the body"},
    {"snare", "body", ParamKind::Number, "0.6", 0, 2, "", "", "level of the body"},
    {"snare", "bodydecay", ParamKind::Number, "0.06", 0.001, 2, "", "s", "body decay"},
    {"snare", "noise", ParamKind::Number, "1", 0, 2, "", "", "level of the rattle"},
    {"snare", "decay", ParamKind::Number, "0.15", 0.005, 4, "", "s", "rattle decay"},
    {"snare", "cut", ParamKind::Number, "3500", 50, 20000, "", "Hz", "centre of the rattle's band"},
    {"snare", "q", ParamKind::Number, "0.7", 0.3, 20, "", "", "resonance of the rattle's band"},
    {"snare", "drive", ParamKind::Number, "1", 0.1, 10, "", "", "saturation"},
    {"hat", "len", ParamKind::Number, "0.15", 0.01, 4, "", "s", "sample length"},
    {"hat", "decay", ParamKind::Number, "0.04", 0.002, 4, "", "s", "decay"},
    {"hat", "cut", ParamKind::Number, "7000", 500, 20000, "", "Hz", "high-pass cutoff"},
    {"hat", "metal", ParamKind::Number, "0.5", 0, 1, "", "", "share of the metallic square cluster against noise"},
    {"hat", "pitch", ParamKind::Number, "400", 50, 4000, "", "Hz", "lowest square of the cluster"},
    {"noise", "len", ParamKind::Number, "0.4", 0.01, 4, "", "s", "sample length"},
    {"noise", "decay", ParamKind::Number, "0.2", 0.002, 4, "", "s", "decay of level and cutoff sweep"},
    {"noise", "cut", ParamKind::Number, "2000", 20, 20000, "", "Hz", "filter cutoff at the strike"},
    {"noise", "cut2", ParamKind::Number, "", 20, 20000, "", "Hz", "cutoff it sweeps to (by default cut)"},
    {"noise", "q", ParamKind::Number, "0.7", 0.3, 20, "", "", "filter resonance"},
    {"noise", "mode", ParamKind::Choice, "lp", 0, 0, "lp|bp|hp", "", "low-, band- or high-pass"},
    {"noise", "hold", ParamKind::Integer, "1", 1, 64, "", "samples", "samples each noise value is held (grit)"},
};
// clang-format on

const int ParamCount = static_cast<int>(sizeof ParamTable / sizeof ParamTable[0]);

// True for "none" too, so a true result does not mean that the type has a sample or any
// parameters.
bool IsInstrumentType(const std::string& type) { return ListHas(InstrumentTypes, type); }

// False for drums, for "none" and for unknown words alike; check with IsInstrumentType first where
// the difference matters.
bool IsPitchedType(const std::string& type) { return ListHas(Pitched, type); }

// Needs both key and type to match: "duty" with "pulse" finds a row, "duty" with "saw" gives null.
// The result points into the static table, so it stays valid for the whole run and must not be
// freed. Null is the normal answer for an unknown key, and the caller has to test for it before
// use.
const ParamDef* FindParam(const std::string& type, const std::string& key) {
    // The first match wins, so rows that share a key must list different types: "len" has separate
    // rows for fm, pluck and each drum. A second row for the same key and type would never be
    // reached. The key is compared first, which spares splitting the type list for rows that
    // cannot match.
    for (const ParamDef& def : ParamTable)
        if (key == def.key && ListHas(def.types, type)) return &def;
    return nullptr;
}
