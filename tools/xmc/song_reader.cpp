#include "song_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>

#include "instrument_params.h"
#include "text.h"

namespace {

// key=value words, each key once.
class Params {
public:
    Params(const std::vector<std::string>& words, std::size_t first, int line) : line_(line) {
        for (std::size_t i = first; i < words.size(); ++i) {
            const std::size_t eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) Fail(line, "expected key=value, got '" + words[i] + "'");
            const std::string key = words[i].substr(0, eq);
            if (entries_.count(key) != 0) Fail(line, "'" + key + "' given twice");
            entries_[key] = Entry{words[i].substr(eq + 1), false};
        }
    }

    int Line() const { return line_; }
    bool Has(const std::string& key) const { return entries_.count(key) != 0; }

    std::string Text(const std::string& key, const std::string& fallback) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) return fallback;
        found->second.used = true;
        return found->second.value;
    }

    int Integer(const std::string& key, int fallback, int lo, int hi) {
        return Has(key) ? ParseInt(Text(key, ""), lo, hi, line_, key) : fallback;
    }

    int Hex(const std::string& key, int fallback, int lo, int hi) {
        return Has(key) ? ParseHex(Text(key, ""), lo, hi, line_, key) : fallback;
    }

    // Every key taken, in key order.
    std::vector<std::pair<std::string, std::string>> All() {
        std::vector<std::pair<std::string, std::string>> all;
        for (auto& entry : entries_) {
            entry.second.used = true;
            all.emplace_back(entry.first, entry.second.value);
        }
        return all;
    }

    void Finish(const std::string& context) const {
        for (const auto& entry : entries_)
            if (!entry.second.used) Fail(line_, "unknown parameter '" + entry.first + "' for " + context);
    }

private:
    struct Entry {
        std::string value;
        bool used;
    };
    std::map<std::string, Entry> entries_;
    int line_;
};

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

Envelope EnvelopeFromAdsr(const std::vector<double>& adsr, int line) {
    if (adsr.size() != 4) Fail(line, "adsr needs attack,decay,sustain,release (ticks, ticks, level 0..64, ticks)");
    const int attack = static_cast<int>(adsr[0]);
    const int decay = static_cast<int>(adsr[1]);
    const int level = std::min(64, static_cast<int>(adsr[2]));
    const int release = std::max(1, static_cast<int>(adsr[3]));
    Envelope envelope;
    envelope.points.emplace_back(0, attack > 0 ? 0 : 64);
    if (attack > 0) envelope.points.emplace_back(attack, 64);
    if (decay > 0) {
        envelope.points.emplace_back(attack + decay, level);
    } else {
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
    if (inst.Has("sus")) {
        inst.envelope.sustain = static_cast<int>(inst.Number("sus"));
        if (inst.envelope.sustain >= points) Fail(line, "sus names a point the envelope does not have");
    }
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
        if (vib.size() != 4 || vib[0] > 3 || vib[2] > 15 || vib[3] > 63) {
            Fail(line, "avib needs type(0..3),sweep(0..255),depth(0..15),rate(0..63)");
        }
        inst.vibratoType = static_cast<int>(vib[0]);
        inst.vibratoSweep = static_cast<int>(vib[1]);
        inst.vibratoDepth = static_cast<int>(vib[2]);
        inst.vibratoRate = static_cast<int>(vib[3]);
    }
    if (inst.type == "pulse" &&
        (inst.Number("duty") - inst.Number("pwm") <= 0.0 || inst.Number("duty") + inst.Number("pwm") >= 1.0)) {
        Fail(line, "duty +/- pwm must stay inside 0..1");
    }
    if (inst.type == "fm") {
        const double ratio = inst.Number("ratio");
        if (std::fabs(ratio * 4.0 - std::round(ratio * 4.0)) > 1e-9) {
            Fail(line, "ratio must be a multiple of 0.25 so the tail can loop");
        }
    }
}

struct SeqItem {
    enum class Kind { Note, Off, Hold };
    Kind kind = Kind::Hold;
    int note = 0;
    int length = 1;
    int volume = -1;
    int effect = -1;
    int param = 0;
    bool vibrato = false;
    int porta = -1;
    int slide = 0;  // volume slide while the note holds: the XM Axy parameter
    int line = 0;
};

struct ChordItem {
    bool rest = false;
    Chord chord;
    std::string name;
    int length = 1;
};

struct DrumKey {
    int instrument = 0;
    int note = 0;
    int volume = -1;
    int effect = -1;
    int param = 0;
};

struct Phrase {
    std::vector<std::string> tokens;
    int line = 0;
};

class SongReader {
public:
    SongReader(const std::vector<std::string>& lines, const Limits& limits) : lines_(lines), limits_(limits) {}

    Song Read() {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const int line = static_cast<int>(i) + 1;
            std::string text = Trim(StripComment(lines_[i]));
            // A trailing backslash lets a long definition go on over the next lines.
            while (!text.empty() && text.back() == '\\' && i + 1 < lines_.size()) {
                text.pop_back();
                text += ' ';
                text += Trim(StripComment(lines_[++i]));
            }
            // Continued onto an empty line, a line can be blanks alone.
            text = Trim(text);
            if (text.empty()) continue;
            ReadLine(text, line);
        }
        if (pattern_ >= 0) {
            Fail(static_cast<int>(lines_.size()), "pattern '" + Current().name + "' is missing 'end'");
        }
        Validate();
        return song_;
    }

private:
    Pattern& Current() { return song_.patterns[static_cast<std::size_t>(pattern_)]; }

    void ReadLine(const std::string& text, int line) {
        const std::vector<std::string> words = SplitWords(text);
        const std::string& keyword = words[0];
        const std::string rest = Trim(text.substr(keyword.size()));
        if (pattern_ >= 0) {
            ReadPatternLine(keyword, words, text, line);
        } else if (keyword == "title") {
            if (rest.empty() || rest.size() > 20 || !IsPlainText(rest)) {
                Fail(line, "title must be 1..20 printable ASCII characters");
            }
            song_.title = rest;
        } else if (keyword == "composer") {
            if (!IsPlainText(rest)) Fail(line, "composer must be printable ASCII");
            song_.composer = rest;
        } else if (keyword == "speed") {
            song_.speed = ParseInt(Single(words, line), 1, 31, line, "speed");
        } else if (keyword == "bpm") {
            song_.bpm = ParseInt(Single(words, line), 32, 255, line, "bpm");
        } else if (keyword == "channels") {
            if (!song_.patterns.empty()) Fail(line, "channels must be set before the first pattern");
            song_.channels = ParseInt(Single(words, line), 2, 32, line, "channels");
            if (song_.channels % 2 != 0) Fail(line, "channels must be even");
        } else if (keyword == "gain") {
            song_.gainDb = ParseNumber(Single(words, line), -48.0, 0.0, line, "gain (dB)");
        } else if (keyword == "restart") {
            song_.restart = ParseInt(Single(words, line), 0, 255, line, "restart");
            restartLine_ = line;
        } else if (keyword == "order") {
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (order_.size() >= 256) Fail(line, "the order list is longer than 256 entries");
                order_.emplace_back(words[i], line);
            }
        } else if (keyword == "instrument") {
            ReadInstrument(words, line);
        } else if (keyword == "phrase") {
            ReadPhrase(text, line);
        } else if (keyword == "key") {
            ReadDrumKey(words, line);
        } else if (keyword == "pattern") {
            BeginPattern(words, line);
        } else {
            Fail(line, "unknown keyword '" + keyword + "'");
        }
    }

    static const std::string& Single(const std::vector<std::string>& words, int line) {
        if (words.size() != 2) Fail(line, "'" + words[0] + "' takes one value");
        return words[1];
    }

    void ReadInstrument(const std::vector<std::string>& words, int line) {
        if (words.size() < 3) Fail(line, "instrument needs a name and type=...");
        const std::string& name = words[1];
        if (name.size() > 22 || name.find('=') != std::string::npos || IsHexText(name) || !IsPlainText(name)) {
            Fail(line, "instrument name '" + name + "' must be up to 22 printable characters, not hex, without '='");
        }
        if (instrumentIndex_.count(name) != 0) Fail(line, "instrument '" + name + "' defined twice");
        if (song_.instruments.size() >= 128) Fail(line, "at most 128 instruments");
        Params params(words, 2, line);
        Instrument inst;
        inst.name = name;
        inst.line = line;
        inst.type = params.Text("type", "");
        if (inst.type.empty()) Fail(line, "instrument '" + name + "' needs type=");
        if (!IsInstrumentType(inst.type)) {
            Fail(line, "unknown instrument type '" + inst.type + "' (types: " + InstrumentTypes + ")");
        }
        for (const auto& [key, value] : params.All()) {
            if (key == "type") continue;
            const ParamDef* def = FindParam(inst.type, key);
            if (def == nullptr) Fail(line, "unknown parameter '" + key + "' for type=" + inst.type);
            inst.params[key] = ReadParam(*def, value, line);
        }
        const std::uint32_t place = static_cast<std::uint32_t>(song_.instruments.size() + 1);
        inst.seed = inst.Has("seed") ? static_cast<std::uint32_t>(inst.Number("seed"))
                                     : (0x1234567u + 0x9E3779B9u * place) & 0x7FFFFFFFu;
        if (inst.type != "none") ReadInstrumentSettings(inst);
        instrumentIndex_[name] = static_cast<int>(place);
        song_.instruments.push_back(inst);
    }

    void ReadPhrase(const std::string& text, int line) {
        const std::size_t colon = text.find(':');
        const std::vector<std::string> head = SplitWords(text.substr(0, colon));
        if (colon == std::string::npos || head.size() != 2) Fail(line, "phrase needs: phrase NAME : notes...");
        if (phrases_.count(head[1]) != 0) Fail(line, "phrase '" + head[1] + "' defined twice");
        phrases_[head[1]] = Phrase{SplitWords(text.substr(colon + 1)), line};
    }

    void ReadDrumKey(const std::vector<std::string>& words, int line) {
        if (words.size() < 4 || words.size() > 6 || words[1].size() != 1) {
            Fail(line, "key needs: key CHAR INSTRUMENT NOTE [VOLUME] [EFFECT]");
        }
        const char c = words[1][0];
        if (c == '.' || c == ':' || c == '*' || !IsPlainText(words[1])) {
            Fail(line, "'" + words[1] + "' cannot be a drum key");
        }
        DrumKey key;
        key.instrument = InstrumentNumber(words[2], line);
        key.note = ParseNote(words[3], line);
        if (words.size() > 4) key.volume = ParseHex(words[4], 0, 64, line, "volume");
        if (words.size() > 5 && !TryParseEffect(words[5], key.effect, key.param)) {
            Fail(line, "bad effect '" + words[5] + "'");
        }
        keys_[c] = key;
    }

    int InstrumentNumber(const std::string& name, int line) const {
        const auto found = instrumentIndex_.find(name);
        if (found != instrumentIndex_.end()) return found->second;
        if (IsHexText(name) && name.size() == 2) {
            const int number = static_cast<int>(std::strtol(name.c_str(), nullptr, 16));
            if (number >= 1 && number <= static_cast<int>(song_.instruments.size())) return number;
        }
        Fail(line, "undefined instrument '" + name + "'");
    }

    void BeginPattern(const std::vector<std::string>& words, int line) {
        if (song_.channels == 0) Fail(line, "set channels before the first pattern");
        if (words.size() < 3 || words.size() > 4) Fail(line, "pattern needs: pattern NAME ROWS [from=OTHER]");
        if (patternIndex_.count(words[1]) != 0) Fail(line, "pattern '" + words[1] + "' defined twice");
        if (song_.patterns.size() >= 256) Fail(line, "at most 256 patterns");
        Pattern pattern;
        pattern.name = words[1];
        pattern.line = line;
        pattern.rows = ParseInt(words[2], 1, 256, line, "rows");
        pattern.cells.assign(static_cast<std::size_t>(pattern.rows * song_.channels), Cell{});
        if (words.size() == 4) {
            Params params(words, 3, line);
            const std::string source = params.Text("from", "");
            params.Finish("pattern");
            const auto found = patternIndex_.find(source);
            if (found == patternIndex_.end()) Fail(line, "undefined pattern '" + source + "'");
            const Pattern& other = song_.patterns[static_cast<std::size_t>(found->second)];
            if (other.rows != pattern.rows) {
                Fail(line, "pattern '" + source + "' has " + std::to_string(other.rows) + " rows, not " + words[2]);
            }
            pattern.cells = other.cells;
        }
        cursor_.assign(static_cast<std::size_t>(song_.channels), 0);
        patternIndex_[pattern.name] = static_cast<int>(song_.patterns.size());
        song_.patterns.push_back(pattern);
        pattern_ = static_cast<int>(song_.patterns.size()) - 1;
    }

    int Channel(const std::string& text, int line) const {
        return ParseInt(text, 1, song_.channels, line, "channel") - 1;
    }

    std::vector<int> ChannelList(const std::string& text, int line) const {
        std::vector<int> channels;
        for (const std::string& part : SplitOn(text, ',')) {
            const int channel = Channel(part, line);
            if (std::find(channels.begin(), channels.end(), channel) != channels.end()) {
                Fail(line, "channel " + part + " is listed twice");
            }
            channels.push_back(channel);
        }
        return channels;
    }

    Cell& At(int row, int channel, int line) {
        Pattern& pattern = Current();
        if (row >= pattern.rows) {
            Fail(line, "writes past the end of pattern '" + pattern.name + "' (row " + std::to_string(row) + " of " +
                           std::to_string(pattern.rows) + ")");
        }
        return pattern.cells[static_cast<std::size_t>(row * song_.channels + channel)];
    }

    int& Cursor(int channel) { return cursor_[static_cast<std::size_t>(channel)]; }

    void ReadPatternLine(const std::string& keyword, const std::vector<std::string>& words, const std::string& text,
                         int line) {
        if (keyword == "end") {
            if (words.size() != 1) Fail(line, "'end' takes no values");
            pattern_ = -1;
            return;
        }
        if (keyword == "clear") {
            for (int channel : ChannelList(Single(words, line), line)) {
                for (int row = 0; row < Current().rows; ++row) At(row, channel, line) = Cell{};
                Cursor(channel) = 0;
            }
            return;
        }
        if (keyword == "fx") {
            if (words.size() != 4) Fail(line, "fx needs: fx CHANNEL ROW EFFECT");
            Cell& cell = At(ParseInt(words[2], 0, 255, line, "row"), Channel(words[1], line), line);
            if (!TryParseEffect(words[3], cell.effect, cell.param)) Fail(line, "bad effect '" + words[3] + "'");
            return;
        }
        static const char* const NoteCommandTable[] = {"seq", "beat", "arp", "bass", "pad", "broken", "effects"};
        const bool noteCommand =
            std::find(std::begin(NoteCommandTable), std::end(NoteCommandTable), keyword) != std::end(NoteCommandTable);
        if (!noteCommand) Fail(line, "unknown keyword '" + keyword + "' in pattern");
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) Fail(line, "'" + keyword + "' needs a ':' before its notes");
        const std::vector<std::string> head = SplitWords(text.substr(0, colon));
        const std::string body = text.substr(colon + 1);
        if (keyword == "beat") {
            ReadBeat(head, body, line);
            return;
        }
        if (keyword == "effects") {
            ReadEffects(head, body, line);
            return;
        }
        if (head.size() < 3) Fail(line, keyword + " needs a channel and an instrument");
        const int instrument = InstrumentNumber(head[2], line);
        Params params(head, 3, line);
        if (keyword == "seq") {
            ReadSeq(Channel(head[1], line), instrument, params, SplitWords(body));
        } else {
            ReadChords(keyword, ChannelList(head[1], line), instrument, params, SplitWords(body));
        }
    }

    // Every token a command expands to through its phrases counts against one budget, so nesting cannot
    // blow up; the command's own line is named.
    struct Expansion {
        int line;
        std::size_t spent = 0;
    };

    void Spend(Expansion& expansion) const {
        if (++expansion.spent > limits_.expandedTokens) {
            Fail(expansion.line,
                 "the phrases expand to more than " + std::to_string(limits_.expandedTokens) + " tokens");
        }
    }

    void ReadBeat(const std::vector<std::string>& head, const std::string& body, int line) {
        if (head.size() < 2) Fail(line, "beat needs a channel");
        const int channel = Channel(head[1], line);
        Params params(head, 2, line);
        int row = params.Integer("at", Cursor(channel), 0, 255);
        params.Finish("beat");
        Expansion expansion{line};
        std::string steps;
        ExpandBeat(SplitWords(body), line, 0, expansion, steps);
        for (char c : steps) {
            Cell& cell = At(row++, channel, line);
            cell = Cell{};
            if (c == '.') continue;
            const auto found = keys_.find(c);
            if (found == keys_.end()) Fail(line, std::string("no drum key '") + c + "'");
            cell.note = found->second.note + 1;
            cell.instrument = found->second.instrument;
            cell.volume = found->second.volume;
            cell.effect = found->second.effect;
            cell.param = found->second.param;
        }
        Cursor(channel) = row;
    }

    // Effects written row after row over what is there, the list repeating: a swing of speeds, a pan sweep.
    void ReadEffects(const std::vector<std::string>& head, const std::string& body, int line) {
        if (head.size() < 2) Fail(line, "effects needs a channel");
        const int channel = Channel(head[1], line);
        Params params(head, 2, line);
        const int row = params.Integer("at", 0, 0, 255);
        const int rows = params.Integer("len", Current().rows - std::min(row, Current().rows), 1, 256);
        params.Finish("effects");
        const std::vector<std::string> effects = SplitWords(body);
        if (effects.empty()) Fail(line, "effects needs at least one effect");
        for (int r = 0; r < rows; ++r) {
            const std::string& text = effects[static_cast<std::size_t>(r) % effects.size()];
            if (text == "...") continue;
            Cell& cell = At(row + r, channel, line);
            if (!TryParseEffect(text, cell.effect, cell.param)) Fail(line, "bad effect '" + text + "'");
        }
    }

    void ExpandBeat(const std::vector<std::string>& words, int line, int depth, Expansion& expansion,
                    std::string& steps) const {
        if (depth > 8) Fail(line, "phrases nest too deeply");
        for (const std::string& word : words) {
            Spend(expansion);
            if (word[0] != '*') {
                steps += word;
                if (steps.size() > 256) Fail(expansion.line, "more steps than a pattern has rows");
                continue;
            }
            const auto found = phrases_.find(word.substr(1));
            if (found == phrases_.end()) Fail(line, "undefined phrase '" + word.substr(1) + "'");
            ExpandBeat(found->second.tokens, found->second.line, depth + 1, expansion, steps);
        }
    }

    void ExpandTokens(const std::vector<std::string>& tokens, int line, int transpose, int defaultLength, int depth,
                      Expansion& expansion, std::vector<SeqItem>& out) const {
        if (depth > 8) Fail(line, "phrases nest too deeply");
        for (const std::string& token : tokens) {
            Spend(expansion);
            if (token[0] == '*') {
                const std::size_t sign = token.find_first_of("+-", 1);
                const std::string name = token.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
                const int shift =
                    sign == std::string::npos ? 0 : ParseInt(token.substr(sign), -48, 48, line, "transpose");
                const auto found = phrases_.find(name);
                if (found == phrases_.end()) Fail(line, "undefined phrase '" + name + "'");
                ExpandTokens(found->second.tokens, found->second.line, transpose + shift, defaultLength, depth + 1,
                             expansion, out);
                continue;
            }
            out.push_back(ParseSeqToken(token, line, transpose, defaultLength));
        }
    }

    static SeqItem ParseSeqToken(const std::string& token, int line, int transpose, int defaultLength) {
        static const std::string Modifiers = ":v!~^><";
        SeqItem item;
        item.line = line;
        item.length = defaultLength;
        const std::string head = token.substr(0, token.find_first_of(Modifiers));
        if (head == "r") {
            item.kind = SeqItem::Kind::Off;
        } else if (head == "-") {
            item.kind = SeqItem::Kind::Hold;
        } else {
            item.kind = SeqItem::Kind::Note;
            item.note = ParseNote(head, line) + transpose;
            if (item.note < 0 || item.note > MaxNote) Fail(line, "'" + token + "' transposed out of range");
        }
        std::size_t at = head.size();
        auto take = [&](std::size_t count) {
            if (at + count > token.size()) Fail(line, "incomplete modifier in '" + token + "'");
            std::string value = token.substr(at, count);
            at += count;
            return value;
        };
        while (at < token.size()) {
            const char modifier = token[at++];
            if (modifier == ':') {
                const std::size_t end = token.find_first_of(Modifiers, at);
                item.length = ParseInt(token.substr(at, end == std::string::npos ? std::string::npos : end - at), 1,
                                       256, line, "length");
                at = end == std::string::npos ? token.size() : end;
            } else if (modifier == 'v') {
                item.volume = ParseHex(take(2), 0, 64, line, "volume");
            } else if (modifier == '!') {
                const std::string effect = take(3);
                if (!TryParseEffect(effect, item.effect, item.param)) Fail(line, "bad effect '" + effect + "'");
            } else if (modifier == '~') {
                item.vibrato = true;
            } else if (modifier == '^') {
                item.porta = ParseHex(take(2), 1, 255, line, "portamento speed");
            } else if (modifier == '>') {
                item.slide = ParseHex(take(1), 1, 15, line, "slide");
            } else if (modifier == '<') {
                item.slide = ParseHex(take(1), 1, 15, line, "slide") * 16;
            } else {
                Fail(line, "bad modifier in '" + token + "'");
            }
        }
        if (item.kind != SeqItem::Kind::Note && (item.vibrato || item.porta >= 0 || item.slide > 0)) {
            Fail(line, "~ ^ > < only apply to notes, not '" + token + "'");
        }
        if (item.porta >= 0 && item.effect >= 0) Fail(line, "a note can't carry both ^ and ! in '" + token + "'");
        return item;
    }

    void ReadSeq(int channel, int instrument, Params& params, const std::vector<std::string>& tokens) {
        const int line = params.Line();
        int row = params.Integer("at", Cursor(channel), 0, 255);
        const int length = params.Integer("len", 1, 1, 256);
        const int volume = params.Hex("vol", -1, 0, 64);
        const int transpose = params.Integer("tr", 0, -48, 48);
        const int vibrato = params.Hex("vib", 0x44, 1, 255);
        // An echo starts late and lets its tail fall off the end of the pattern.
        const int echo = params.Integer("echo", 0, 0, 255);
        // Panning set with each note the line strikes, where the note carries no other effect.
        const int pan = params.Hex("pan", -1, 0, 255);
        row += echo;
        params.Finish("seq");
        Expansion expansion{line};
        std::vector<SeqItem> items;
        ExpandTokens(tokens, line, transpose, length, 0, expansion, items);
        const int rows = Current().rows;
        for (const SeqItem& item : items) {
            for (int offset = 0; offset < item.length; ++offset) {
                if (echo > 0 && row + offset >= rows) break;
                Cell& cell = At(row + offset, channel, item.line);
                cell = Cell{};
                if (offset == 0) {
                    if (item.kind == SeqItem::Kind::Note) {
                        cell.note = item.note + 1;
                        // A glide keeps the playing volume, so it carries no instrument.
                        cell.instrument = item.porta >= 0 ? 0 : instrument;
                        cell.volume = item.volume >= 0 ? item.volume : volume;
                        if (item.porta >= 0) {
                            cell.effect = 3;
                            cell.param = item.porta;
                        }
                    } else if (item.kind == SeqItem::Kind::Off) {
                        cell.note = KeyOff;
                    }
                    if (item.effect >= 0) {
                        cell.effect = item.effect;
                        cell.param = item.param;
                    } else if (pan >= 0 && item.kind == SeqItem::Kind::Note && item.porta < 0) {
                        cell.effect = 8;
                        cell.param = pan;
                    }
                    continue;
                }
                if (item.kind != SeqItem::Kind::Note) continue;
                if (item.vibrato && item.slide > 0) {
                    cell.effect = offset == 1 ? 10 : offset == 2 ? 4 : 6;
                    cell.param = offset == 2 ? vibrato : item.slide;
                } else if (item.vibrato && offset >= 2) {
                    cell.effect = 4;
                    cell.param = vibrato;
                } else if (item.slide > 0) {
                    cell.effect = 10;
                    cell.param = item.slide;
                } else if (item.porta >= 0) {
                    cell.effect = 3;
                    cell.param = 0;
                }
            }
            row += item.length;
        }
        Cursor(channel) = std::min(row, rows);
    }

    std::vector<ChordItem> ParseChordList(const std::vector<std::string>& tokens, int defaultLength, int line) const {
        std::vector<ChordItem> items;
        for (const std::string& token : tokens) {
            ChordItem item;
            item.length = defaultLength;
            const std::size_t colon = token.find(':');
            item.name = token.substr(0, colon);
            if (colon != std::string::npos) item.length = ParseInt(token.substr(colon + 1), 1, 256, line, "length");
            if (item.name == "r") {
                item.rest = true;
            } else if (!TryParseChord(item.name, item.chord)) {
                Fail(line, "bad chord name '" + item.name + "'");
            }
            items.push_back(item);
        }
        return items;
    }

    // One chord tone a voice, lowest to highest, near `center` and close to the previous voicing. Empty when
    // no voicing fits inside the note range.
    static std::vector<int> VoiceChord(const Chord& chord, std::size_t voices, int center,
                                       const std::vector<int>& previous) {
        std::vector<int> tones = chord.intervals;
        while (tones.size() > voices) {
            // Fifths add least colour, roots are carried by the bass.
            const auto fifth = std::find(tones.begin(), tones.end(), 7);
            tones.erase(fifth != tones.end() ? fifth : tones.begin());
        }
        for (std::size_t i = 0; tones.size() < voices; ++i) tones.push_back(tones[i] + 12);
        std::vector<int> classes;
        for (int tone : tones) classes.push_back((chord.root + tone) % 12);
        std::vector<int> best;
        double bestScore = 1e9;
        for (std::size_t rotation = 0; rotation < voices; ++rotation) {
            for (int low = center - 18; low <= center + 6; ++low) {
                if (low < 0 || low % 12 != classes[rotation]) continue;
                std::vector<int> voicing{low};
                for (std::size_t i = 1; i < voices; ++i) {
                    int pitch = voicing.back() + 1;
                    while (pitch % 12 != classes[(rotation + i) % voices]) ++pitch;
                    voicing.push_back(pitch);
                }
                if (voicing.back() > MaxNote) continue;
                double mean = 0.0;
                double motion = 0.0;
                for (std::size_t i = 0; i < voices; ++i) {
                    mean += voicing[i];
                    motion += previous.empty() ? 0.0 : std::abs(voicing[i] - previous[i]);
                }
                mean /= static_cast<double>(voices);
                const double score = motion + (previous.empty() ? 1.0 : 0.25) * std::fabs(mean - center);
                if (score < bestScore) {
                    bestScore = score;
                    best = voicing;
                }
            }
        }
        return best;
    }

    void ReadChords(const std::string& mode, const std::vector<int>& channels, int instrument, Params& params,
                    const std::vector<std::string>& tokens) {
        const int line = params.Line();
        if (mode != "pad" && channels.size() != 1) Fail(line, mode + " plays on one channel");
        const bool bass = mode == "bass";
        int row = params.Integer("at", Cursor(channels[0]), 0, 255);
        const int octave = params.Integer("oct", bass ? 2 : 4, 0, 7);
        const int length = params.Integer("len", 16, 1, 256);
        // Accents play at vol=, the rest at three quarters of it; by default vol= is the instrument's own.
        const int volume = params.Hex("vol", song_.instruments[static_cast<std::size_t>(instrument - 1)].volume, 0, 64);
        // Without a written rhythm a chord sounds once and holds; a broken chord plays a tone a row.
        const bool written = params.Has("rhythm");
        const std::string rhythm = params.Text("rhythm", bass ? "R" : "X");
        const std::string direction = mode == "broken" ? params.Text("order", "up") : "up";
        params.Finish(mode);
        if (direction != "up" && direction != "down" && direction != "updown") {
            Fail(line, "order must be up, down or updown");
        }
        const std::string allowed = bass ? "roftslROFTSL=.-" : "xX=.-";
        if (rhythm.empty() || rhythm.find_first_not_of(allowed) != std::string::npos) {
            Fail(line, "rhythm for " + mode + " may only use '" + allowed + "'");
        }
        const bool holds = !written && mode != "broken";
        std::vector<int> previous;
        bool previousSounds = false;
        for (const ChordItem& item : ParseChordList(tokens, length, line)) {
            std::vector<int> voicing;
            if (!item.rest && mode == "pad") {
                voicing = VoiceChord(item.chord, channels.size(), octave * 12 + 7, previous);
                if (voicing.empty()) {
                    Fail(line, "no voicing of " + item.name + " in " + std::to_string(channels.size()) +
                                   " voices around oct=" + std::to_string(octave) + " stays below B-7; lower oct=");
                }
            }
            const std::vector<int> steps = item.rest ? std::vector<int>{} : BrokenSteps(item.chord, direction);
            std::size_t stepIndex = 0;
            bool sounding = false;
            for (int offset = 0; offset < item.length; ++offset) {
                char step = '.';
                if (item.rest) {
                    step = offset == 0 ? '=' : '.';
                } else if (holds) {
                    step = offset == 0 ? rhythm[0] : '-';
                } else {
                    step = rhythm[static_cast<std::size_t>(offset) % rhythm.size()];
                }
                for (std::size_t v = 0; v < channels.size(); ++v) {
                    Cell& cell = At(row + offset, channels[v], line);
                    cell = Cell{};
                    if (step == '=') {
                        cell.note = KeyOff;
                        sounding = false;
                        continue;
                    }
                    const bool trigger = step != '.' && step != '-';
                    if (trigger) {
                        sounding = true;
                        // A held pad voice that keeps its tone into the next chord is tied, not struck again.
                        if (holds && mode == "pad" && previousSounds && offset == 0 && voicing[v] == previous[v]) {
                            continue;
                        }
                        const bool accent = std::isupper(static_cast<unsigned char>(step)) != 0;
                        cell.instrument = instrument;
                        cell.volume = accent ? volume : volume * 3 / 4;
                        if (mode == "pad") {
                            cell.note = voicing[v] + 1;
                        } else if (mode == "arp") {
                            cell.note = item.chord.root + 12 * octave + 1;
                        } else if (mode == "broken") {
                            cell.note = item.chord.root + 12 * octave + steps[stepIndex++ % steps.size()] + 1;
                            if (cell.note > MaxNote + 1) Fail(line, "broken chord note out of range; lower oct=");
                        } else {
                            cell.note = BassNote(item.chord, octave, static_cast<char>(std::tolower(step)), line) + 1;
                        }
                    }
                    if (mode == "arp" && sounding) {
                        auto upper = [&](std::size_t i) {
                            const int interval = i < item.chord.intervals.size() ? item.chord.intervals[i] : 12;
                            return interval > 15 ? interval - 12 : interval;
                        };
                        cell.effect = 0;
                        cell.param = upper(1) * 16 + upper(2);
                    }
                }
            }
            if (!item.rest && mode == "pad") previous = voicing;
            previousSounds = !item.rest && sounding;
            row += item.length;
        }
        for (int channel : channels) Cursor(channel) = std::min(row, Current().rows);
    }

    static std::vector<int> BrokenSteps(const Chord& chord, const std::string& direction) {
        std::vector<int> up = chord.intervals;
        if (up.back() < 12) up.push_back(12);
        if (direction == "up") return up;
        std::vector<int> down(up.rbegin(), up.rend());
        if (direction == "down") return down;
        up.insert(up.end(), down.begin() + 1, down.end() - 1);
        return up;
    }

    static int BassNote(const Chord& chord, int octave, char step, int line) {
        const int root = chord.root + 12 * octave;
        const int bass = chord.bass + 12 * octave;
        const std::vector<int>& tones = chord.intervals;
        const int fifth = tones.size() > 2 ? tones[2] : 7;
        int note = bass;
        switch (step) {
            case 'o': note = bass + 12; break;
            case 'f': note = root + fifth; break;
            case 'l': note = root + fifth - 12; break;
            case 't': note = root + tones[1]; break;
            case 's': note = root + (tones.size() > 3 ? tones[3] : 12); break;
            default: break;
        }
        if (note < 0 || note > MaxNote) Fail(line, "bass note out of range; change oct=");
        return note;
    }

    void Validate() {
        const int last = static_cast<int>(lines_.size());
        if (song_.title.empty()) Fail(last, "song needs a title");
        if (order_.empty()) Fail(last, "song needs an order list");
        for (const auto& [name, line] : order_) {
            const auto found = patternIndex_.find(name);
            if (found == patternIndex_.end()) Fail(line, "undefined pattern '" + name + "'");
            song_.order.push_back(found->second);
        }
        if (song_.restart >= static_cast<int>(song_.order.size())) {
            Fail(restartLine_, "restart must point inside the order list");
        }
    }

    const std::vector<std::string>& lines_;
    const Limits& limits_;
    Song song_;
    int pattern_ = -1;
    std::vector<int> cursor_;
    std::map<std::string, int> instrumentIndex_;
    std::map<std::string, int> patternIndex_;
    std::vector<std::pair<std::string, int>> order_;
    int restartLine_ = 0;
    std::map<std::string, Phrase> phrases_;
    std::map<char, DrumKey> keys_;
};

}  // namespace

Song ReadSong(const std::vector<std::string>& lines, const Limits& limits) { return SongReader(lines, limits).Read(); }
