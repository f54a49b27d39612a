/*
 * Turns drum lines into pattern cells, one character a row. ReadDrumKey stores what a character
 * plays; ReadBeat flattens its words through ExpandBeat, then looks each character up in those
 * keys. Keys and phrases must therefore be defined before the beat that uses them.
 */
#include "drums.h"

#include "params.h"
#include "text.h"

namespace {

void ExpandBeat(const SongState& state, const std::vector<std::string>& words, int line, int depth,
                Expansion& expansion, std::string& steps) {
    if (depth > MaxPhraseDepth) Fail(line, "phrases nest too deeply");
    for (const std::string& word : words) {
        // One budget is shared by the whole recursion, and phrase references spend from it as well
        // as step words.
        expansion.Spend();
        if (word[0] != '*') {
            steps += word;
            if (steps.size() > 256) Fail(expansion.line, "more steps than a pattern has rows");
            continue;
        }
        const auto found = state.phrases.find(word.substr(1));
        if (found == state.phrases.end()) Fail(line, "undefined phrase '" + word.substr(1) + "'");
        ExpandBeat(state, found->second.tokens, found->second.line, depth + 1, expansion, steps);
    }
}

}  // namespace

void ReadDrumKey(SongState& state, const std::vector<std::string>& words, int line) {
    if (words.size() < 4 || words.size() > 6 || words[1].size() != 1) {
        Fail(line, "key needs: key CHAR INSTRUMENT NOTE [VOLUME] [EFFECT]");
    }
    const char c = words[1][0];
    // ReadBeat takes '.' as an empty row before any lookup, and a word starting with '*' names a
    // phrase.
    if (c == '.' || c == ':' || c == '*' || !IsPlainText(words[1])) {
        Fail(line, "'" + words[1] + "' cannot be a drum key");
    }
    DrumKey key;
    key.instrument = state.InstrumentNumber(words[2], line);
    key.note = ParseNote(words[3], line);
    if (words.size() > 4) key.volume = ParseHex(words[4], 0, 64, line, "volume");
    if (words.size() > 5 && !TryParseEffect(words[5], key.effect, key.param)) {
        Fail(line, "bad effect '" + words[5] + "'");
    }
    // A repeated key replaces the old one; beats already read keep the values copied into their
    // cells.
    state.keys[c] = key;
}

void ReadBeat(SongState& state, const std::vector<std::string>& head, const std::string& body, int line) {
    if (head.size() < 2) Fail(line, "beat needs a channel");
    const int channel = state.Channel(head[1], line);
    Params params(head, 2, line);
    int row = params.Integer("at", state.Cursor(channel), 0, 255);
    params.Finish("beat");
    Expansion expansion = state.Budget(line);
    std::string steps;
    ExpandBeat(state, SplitWords(body), line, 0, expansion, steps);
    for (char c : steps) {
        Cell& cell = state.At(row++, channel, line);
        // Cleared even for '.', so a later beat erases what it overlaps.
        cell = Cell{};
        if (c == '.') continue;
        const auto found = state.keys.find(c);
        if (found == state.keys.end()) Fail(line, std::string("no drum key '") + c + "'");
        cell.note = found->second.note + 1;
        cell.instrument = found->second.instrument;
        cell.volume = found->second.volume;
        cell.effect = found->second.effect;
        cell.param = found->second.param;
    }
    // With at=16, "x..x" fills rows 16 to 19 and leaves the cursor at 20.
    state.Cursor(channel) = row;
}
