#include "sequence.h"

#include <algorithm>
#include <cmath>

#include "text.h"

namespace {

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

SeqItem ParseSeqToken(const std::string& token, int line, int transpose, int defaultLength) {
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
            item.length = ParseInt(token.substr(at, end == std::string::npos ? std::string::npos : end - at), 1, 256,
                                   line, "length");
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

// *NAME inserts a phrase, *NAME+N or *NAME-N transposed.
void ExpandTokens(const SongState& state, const std::vector<std::string>& tokens, int line, int transpose,
                  int defaultLength, int depth, Expansion& expansion, std::vector<SeqItem>& out) {
    if (depth > MaxPhraseDepth) Fail(line, "phrases nest too deeply");
    for (const std::string& token : tokens) {
        expansion.Spend();
        if (token[0] == '*') {
            const std::size_t sign = token.find_first_of("+-", 1);
            const std::string name = token.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
            const int shift = sign == std::string::npos ? 0 : ParseInt(token.substr(sign), -48, 48, line, "transpose");
            const auto found = state.phrases.find(name);
            if (found == state.phrases.end()) Fail(line, "undefined phrase '" + name + "'");
            ExpandTokens(state, found->second.tokens, found->second.line, transpose + shift, defaultLength, depth + 1,
                         expansion, out);
            continue;
        }
        out.push_back(ParseSeqToken(token, line, transpose, defaultLength));
    }
}

// The vibrato `~` gives unless `vib=` says otherwise: a singer's, about five and a half swings a second at
// the song's tempo and depth 2 (19 cents either way); 4 swings 44 cents, which sounds out of tune.
constexpr double VibratoHz = 5.5;
constexpr int VibratoDepth = 2;

int DefaultVibrato(const Song& song) {
    // The vibrato moves on every tick but a row's first, 64 steps a swing.
    const double ticks = song.bpm * 2.0 / 5.0 * (song.speed - 1) / song.speed;
    const long speed = ticks > 0.0 ? std::lround(VibratoHz * 64.0 / ticks) : 15;
    return static_cast<int>(std::clamp(speed, 1L, 15L)) << 4 | VibratoDepth;
}

}  // namespace

void ReadSeq(SongState& state, int channel, int instrument, Params& params, const std::vector<std::string>& tokens) {
    const int line = params.Line();
    int row = params.Integer("at", state.Cursor(channel), 0, 255);
    const int length = params.Integer("len", 1, 1, 256);
    const int volume = params.Hex("vol", -1, 0, 64);
    const int transpose = params.Integer("tr", 0, -48, 48);
    const int vibrato = params.Hex("vib", DefaultVibrato(state.song), 1, 255);
    // An echo starts late and lets its tail fall off the end of the pattern.
    const int echo = params.Integer("echo", 0, 0, 255);
    // Panning set with each note the line strikes, where the note carries no other effect.
    const int pan = params.Hex("pan", -1, 0, 255);
    row += echo;
    params.Finish("seq");
    Expansion expansion = state.Budget(line);
    std::vector<SeqItem> items;
    ExpandTokens(state, tokens, line, transpose, length, 0, expansion, items);
    const int rows = state.Current().rows;
    for (const SeqItem& item : items) {
        for (int offset = 0; offset < item.length; ++offset) {
            if (echo > 0 && row + offset >= rows) break;
            Cell& cell = state.At(row + offset, channel, item.line);
            cell = Cell{};
            if (offset == 0) {
                if (item.kind == SeqItem::Kind::Note) {
                    cell.note = item.note + 1;
                    // A glide keeps the playing volume, so it carries no instrument.
                    cell.instrument = item.porta >= 0 ? 0 : instrument;
                    cell.volume = item.volume >= 0 ? item.volume : volume;
                    if (item.porta >= 0) {
                        cell.effect = TonePortamentoEffect;
                        cell.param = item.porta;
                    }
                } else if (item.kind == SeqItem::Kind::Off) {
                    cell.note = KeyOff;
                }
                if (item.effect >= 0) {
                    cell.effect = item.effect;
                    cell.param = item.param;
                } else if (pan >= 0 && item.kind == SeqItem::Kind::Note && item.porta < 0) {
                    cell.effect = SetPanningEffect;
                    cell.param = pan;
                }
                continue;
            }
            if (item.kind != SeqItem::Kind::Note) continue;
            // A held note slides its volume from its second row; vibrato starts a quarter into it, on its third
            // row at the soonest: a note that swings from its start sounds out of tune.
            const int swings = std::max(2, item.length / 4);
            if (item.vibrato && item.slide > 0) {
                cell.effect = offset < swings    ? VolumeSlideEffect
                              : offset == swings ? VibratoEffect
                                                 : VibratoVolumeSlideEffect;
                cell.param = offset == swings ? vibrato : item.slide;
            } else if (item.vibrato && offset >= swings) {
                cell.effect = VibratoEffect;
                cell.param = vibrato;
            } else if (item.slide > 0) {
                cell.effect = VolumeSlideEffect;
                cell.param = item.slide;
            } else if (item.porta >= 0) {
                cell.effect = TonePortamentoEffect;
                cell.param = 0;
            }
        }
        row += item.length;
    }
    // The line's last note ends with its length: a held sound left on would ring over whatever comes next.
    const Instrument& inst = state.song.instruments[static_cast<std::size_t>(instrument - 1)];
    const auto last = std::find_if(items.rbegin(), items.rend(),
                                   [](const SeqItem& item) { return item.kind != SeqItem::Kind::Hold; });
    if (last != items.rend() && last->kind == SeqItem::Kind::Note && row < rows && inst.Holds() && !inst.Drone()) {
        Cell& after = state.At(row, channel, line);
        if (after.note == 0 && after.instrument == 0 && after.volume < 0 && after.effect < 0) after.note = KeyOff;
    }
    state.Cursor(channel) = std::min(row, rows);
}
