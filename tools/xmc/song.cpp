/*
 * Resolves an instrument's parameters: what its line wrote wins, and otherwise the fallback text
 * of the type's table entry is parsed afresh on the call, by the rules of the entry's kind.
 * Nothing found this way is stored in the instrument, so Has keeps telling written values from
 * defaults.
 */
#include "song.h"

#include "instrument_params.h"
#include "text.h"

namespace {

// The default of a parameter the instrument did not write, read as the table spells it.
ParamValue DefaultOf(const Instrument& instrument, const std::string& key) {
    const ParamDef* def = FindParam(instrument.type, key);
    ParamValue value;
    // A key the type lacks, or one with a blank fallback, reads as 0, no text and an empty list.
    if (def == nullptr || def->fallback[0] == '\0') return value;
    value.text = def->fallback;
    if (def->kind == ParamKind::List) {
        for (const std::string& part : SplitOn(value.text, ',')) value.list.push_back(std::stod(part));
    } else if (def->kind == ParamKind::Note) {
        value.number = ParseNote(value.text, instrument.line);
    } else if (def->kind == ParamKind::Hex) {
        value.number = ParseHex(value.text, 0, 255, instrument.line, key);
    } else if (def->kind != ParamKind::Choice && def->kind != ParamKind::Text) {
        value.number = std::stod(value.text);
    }
    return value;
}

}  // namespace

double Instrument::Number(const std::string& key) const {
    const auto found = params.find(key);
    return found != params.end() ? found->second.number : DefaultOf(*this, key).number;
}

std::vector<double> Instrument::List(const std::string& key) const {
    const auto found = params.find(key);
    return found != params.end() ? found->second.list : DefaultOf(*this, key).list;
}

std::string Instrument::Word(const std::string& key) const {
    const auto found = params.find(key);
    return found != params.end() ? found->second.text : DefaultOf(*this, key).text;
}

// An explicit loop decides alone, 1 and 2 giving true and 0 false; -1 leaves it to the type.
bool Instrument::Holds() const {
    // Waves and pads loop whole, fm its tail; plucks and drums play once.
    if (loop >= 0) return loop > 0;
    return IsPitchedType(type) && type != "pluck";
}
