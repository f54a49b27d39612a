// Every instrument parameter a song may write: the types that take it, its kind, default, range and unit.
// The reader checks against this table and the musicians' README lists it.
#pragma once

#include <string>

enum class ParamKind { Number, Integer, Hex, Note, Choice, List, Text };

struct ParamDef {
    const char* types;  // the types that take it, separated by spaces
    const char* key;
    ParamKind kind;
    const char* fallback;  // the default as a song would write it; empty where `meaning` says what stands in
    double lo;             // the range, inclusive; for a list, of each value
    double hi;
    const char* choices;  // for a choice, the words separated by '|'
    const char* unit;
    const char* meaning;
};

extern const ParamDef ParamTable[];
extern const int ParamCount;

// Every type an instrument line may name, separated by spaces.
extern const char* const InstrumentTypes;

bool IsInstrumentType(const std::string& type);
// Types whose sample has a pitch and plays at the written note.
bool IsPitchedType(const std::string& type);
// The parameter `key` of instruments of `type`, or null.
const ParamDef* FindParam(const std::string& type, const std::string& key);
