/*
 * Turns the words of an instrument line into a finished Instrument and appends it to the song.
 * Values are first parsed one by one against their table rows, then the settings step applies the
 * rules that span several values, such as envelope point counts or duty with pwm. The envelope
 * comes from env=, from adsr= or from a default for pitched types. The instrument joins the song
 * only after every check has passed, and the code relies on Fail not returning.
 */
#include "instrument_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "instrument_params.h"
#include "params.h"
#include "text.h"

namespace {

// Always keeps the written text; number or list is filled as well where the kind calls for it. A
// list's values are each held to the row's range, but their count is left to whoever uses the
// list.
ParamValue ReadParam(const ParamDef& def, const std::string& text, int line) {
    ParamValue value;
    value.text = text;
    switch (def.kind) {
        case ParamKind::Number: value.number = ParseNumber(text, def.lo, def.hi, line, def.key); break;
        case ParamKind::Integer:
            value.number = ParseInt(text, static_cast<int>(def.lo), static_cast<int>(def.hi), line, def.key);
            break;
        case ParamKind::Hex:
            value.number = ParseHex(text, static_cast<int>(def.lo), static_cast<int>(def.hi), line, def.key);
            break;
        case ParamKind::Note: value.number = ParseNote(text, line); break;
        case ParamKind::Choice: {
            const std::vector<std::string> choices = SplitOn(def.choices, '|');
            if (std::find(choices.begin(), choices.end(), text) == choices.end()) {
                std::string list;
                for (const std::string& choice : choices) list += (list.empty() ? "" : ", ") + choice;
                Fail(line, std::string(def.key) + " must be one of " + list + ", got '" + text + "'");
            }
            break;
        }
        case ParamKind::List:
            for (const std::string& part : SplitOn(text, ','))
                value.list.push_back(ParseNumber(part, def.lo, def.hi, line, def.key));
            break;
        case ParamKind::Text: break;
    }
    return value;
}

// Ticks must rise strictly: "0:64,10:32,20:0" is accepted, while "0:64,0:32" fails because the
// second tick does not pass the first.
Envelope ParseEnvelopePoints(const std::string& text, int line) {
    Envelope envelope;
    const std::vector<std::string> points = SplitOn(text, ',');
    if (points.size() > 12) Fail(line, "an envelope holds at most 12 points");
    for (const std::string& point : points) {
        const std::vector<std::string> parts = SplitOn(point, ':');
        if (parts.size() != 2) Fail(line, "envelope points are tick:level, got '" + point + "'");
        const int tick = ParseInt(parts[0], 0, 65535, line, "envelope tick");
        const int level = ParseInt(parts[1], 0, 64, line, "envelope level");
        if (envelope.points.empty() ? tick != 0 : tick <= envelope.points.back().first) {
            Fail(line, "envelope ticks must start at 0 and rise");
        }
        envelope.points.emplace_back(tick, level);
    }
    return envelope;
}

// Builds rising points with the sustain on the last one before the release. 5,10,32,20 gives 0:0,
// 5:64, 15:32, 35:0 with sustain point 2. Fractions are cut off by the casts.
Envelope EnvelopeFromAdsr(const std::vector<double>& adsr, int line) {
    if (adsr.size() != 4) Fail(line, "adsr needs attack,decay,sustain,release (ticks, ticks, level 0..64, ticks)");
    const int attack = static_cast<int>(adsr[0]);
    const int decay = static_cast<int>(adsr[1]);
    const int level = std::min(64, static_cast<int>(adsr[2]));
    // At least one tick, so the closing zero point lies after the sustain point and ticks still
    // rise.
    const int release = std::max(1, static_cast<int>(adsr[3]));
    Envelope envelope;
    envelope.points.emplace_back(0, attack > 0 ? 0 : 64);
    if (attack > 0) envelope.points.emplace_back(attack, 64);
    if (decay > 0) {
        envelope.points.emplace_back(attack + decay, level);
    } else {
        // With no decay there is no tick to fall in. 0,0,64,4 becomes 0:64, 4:0 with sustain point
        // 0; 5,0,32,8 keeps its peak at 5:64 and drops to 6:32 one tick later.
        envelope.points.back().second = attack > 0 ? 64 : level;
        if (attack > 0 && level != 64) envelope.points.emplace_back(attack + 1, level);
    }
    envelope.sustain = static_cast<int>(envelope.points.size()) - 1;
    envelope.points.emplace_back(envelope.points.back().first + release, 0);
    if (envelope.points.back().first > 65535) Fail(line, "adsr is longer than 65535 ticks");
    return envelope;
}

// The XM instrument settings around the sample, from the checked parameters.
void ReadInstrumentSettings(Instrument& inst) {
    const int line = inst.line;
    inst.sixteenBit = inst.Word("bits") == "16";
    // Without loop= the field is left untouched, so the type's own default can still apply.
    if (inst.Has("loop")) {
        const std::string loop = inst.Word("loop");
        inst.loop = loop == "none" ? 0 : loop == "forward" ? 1 : 2;
    }
    inst.volume = static_cast<int>(inst.Number("vol"));
    inst.panning = static_cast<int>(inst.Number("pan"));
    inst.fadeout = static_cast<int>(inst.Number("fade"));
    if (inst.Has("env") && inst.Has("adsr")) Fail(line, "give either env= or adsr=, not both");
    if (inst.Has("env")) {
        inst.envelope = ParseEnvelopePoints(inst.Word("env"), line);
    } else if (inst.Has("adsr")) {
        inst.envelope = EnvelopeFromAdsr(inst.List("adsr"), line);
    } else if (IsPitchedType(inst.type)) {
        inst.envelope = EnvelopeFromAdsr({0, 0, 64, 4}, line);
    }
    const int points = static_cast<int>(inst.envelope.points.size());
    // Runs after the envelope is built, so it replaces the sustain point adsr set. Without an
    // envelope, as on a drum given neither env nor adsr, any sus fails.
    if (inst.Has("sus")) {
        inst.envelope.sustain = static_cast<int>(inst.Number("sus"));
        if (inst.envelope.sustain >= points) Fail(line, "sus names a point the envelope does not have");
    }
    // An envelope without a sustain point runs its course whatever the key-off; only a fadeout lets the
    // key-off at a line's or a section's end release the note.
    if (!inst.Has("fade") && points > 0 && inst.envelope.sustain < 0) inst.fadeout = ReleaseFade;
    if (inst.Has("envloop")) {
        const std::vector<double> loop = inst.List("envloop");
        if (loop.size() != 2 || loop[0] > loop[1] || loop[1] >= points) {
            Fail(line, "envloop needs first,last point indices of the envelope");
        }
        inst.envelope.loopStart = static_cast<int>(loop[0]);
        inst.envelope.loopEnd = static_cast<int>(loop[1]);
    }
    if (inst.Has("avib")) {
        const std::vector<double> vib = inst.List("avib");
        // The table allows 0..255 for all four values, so type, depth and rate need their tighter
        // limits here.
        if (vib.size() != 4 || vib[0] > 3 || vib[2] > 15 || vib[3] > 63) {
            Fail(line, "avib needs type(0..3),sweep(0..255),depth(0..15),rate(0..63)");
        }
        inst.vibratoType = static_cast<int>(vib[0]);
        inst.vibratoSweep = static_cast<int>(vib[1]);
        inst.vibratoDepth = static_cast<int>(vib[2]);
        inst.vibratoRate = static_cast<int>(vib[3]);
    }
    // The width swings by pwm both ways: 0.5 with 0.49 stays within 0.01..0.99, but 0.8 with 0.3
    // would reach 1.1 and fails.
    if (inst.type == "pulse" &&
        (inst.Number("duty") - inst.Number("pwm") <= 0.0 || inst.Number("duty") + inst.Number("pwm") >= 1.0)) {
        Fail(line, "duty +/- pwm must stay inside 0..1");
    }
    if (inst.type == "fm") {
        const double ratio = inst.Number("ratio");
        // 1.25 times 4 is 5 and passes; 1.3 gives 5.2 and fails. The tolerance absorbs rounding.
        if (std::fabs(ratio * 4.0 - std::round(ratio * 4.0)) > 1e-9) {
            Fail(line, "ratio must be a multiple of 0.25 so the tail can loop");
        }
    }
}

}  // namespace

void ReadInstrumentLine(SongState& state, const std::vector<std::string>& words, int line) {
    if (words.size() < 3) Fail(line, "instrument needs a name and type=...");
    const std::string& name = words[1];
    // Refusing '=' also catches a forgotten name, where type=kick would stand in its place.
    if (name.size() > 22 || name.find('=') != std::string::npos || IsHexText(name) || !IsPlainText(name)) {
        Fail(line, "instrument name '" + name + "' must be up to 22 printable characters, not hex, without '='");
    }
    if (state.instrumentIndex.count(name) != 0) Fail(line, "instrument '" + name + "' defined twice");
    if (state.song.instruments.size() >= 128) Fail(line, "at most 128 instruments");
    Params params(words, 2, line);
    Instrument inst;
    inst.name = name;
    inst.line = line;
    inst.type = params.Text("type", "");
    if (inst.type.empty()) Fail(line, "instrument '" + name + "' needs type=");
    if (!IsInstrumentType(inst.type)) {
        Fail(line, "unknown instrument type '" + inst.type + "' (types: " + InstrumentTypes + ")");
    }
    // Keys come in alphabetical order, so with several bad ones the first by name is reported.
    // Only written keys are stored.
    for (const auto& [key, value] : params.All()) {
        if (key == "type") continue;
        const ParamDef* def = FindParam(inst.type, key);
        if (def == nullptr) Fail(line, "unknown parameter '" + key + "' for type=" + inst.type);
        inst.params[key] = ReadParam(*def, value, line);
    }
    // Counts from 1, leaving 0 free to mean no instrument; users of the index subtract 1. The
    // default seed depends on it, so reordering instruments changes their noise.
    const std::uint32_t place = static_cast<std::uint32_t>(state.song.instruments.size() + 1);
    inst.seed = inst.Has("seed") ? static_cast<std::uint32_t>(inst.Number("seed"))
                                 : (0x1234567u + 0x9E3779B9u * place) & 0x7FFFFFFFu;
    if (inst.type != "none") ReadInstrumentSettings(inst);
    state.instrumentIndex[name] = static_cast<int>(place);
    state.song.instruments.push_back(inst);
}
