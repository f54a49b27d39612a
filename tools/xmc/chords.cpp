#include "chords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "text.h"

namespace {

struct ChordItem {
    bool rest = false;
    Chord chord;
    std::string name;
    int length = 1;
};

std::vector<ChordItem> ParseChordList(const std::vector<std::string>& tokens, int defaultLength, int line) {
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

// One chord tone a voice, lowest to highest, near `center` and close to the previous voicing. Empty when no
// voicing fits inside the note range.
std::vector<int> VoiceChord(const Chord& chord, std::size_t voices, int center, const std::vector<int>& previous) {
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

enum class Order { Up, Down, UpDown };

Order ParseOrder(const std::string& text, int line) {
    if (text == "up") return Order::Up;
    if (text == "down") return Order::Down;
    if (text == "updown") return Order::UpDown;
    Fail(line, "order must be up, down or updown");
}

// A broken chord's intervals in the order it plays them, the octave on top.
std::vector<int> BrokenSteps(const Chord& chord, Order order) {
    std::vector<int> up = chord.intervals;
    if (up.back() < 12) up.push_back(12);
    if (order == Order::Up) return up;
    std::vector<int> down(up.rbegin(), up.rend());
    if (order == Order::Down) return down;
    up.insert(up.end(), down.begin() + 1, down.end() - 1);
    return up;
}

// The step of a chord's row: a rest keys off on its first row, a held chord strikes on its first and holds.
char StepAt(const ChordItem& item, bool holds, const std::string& rhythm, int offset) {
    if (item.rest) return offset == 0 ? '=' : '.';
    if (holds) return offset == 0 ? rhythm[0] : '-';
    return rhythm[static_cast<std::size_t>(offset) % rhythm.size()];
}

// One chord as a mode plays it.
struct ChordTones {
    const Chord& chord;
    int octave;
    const std::vector<int>& voicing;  // a pad's note for each of its channels
    std::vector<int> steps;           // a broken chord's intervals in their order
    std::size_t next = 0;             // the step a broken chord plays next
};

// The note a struck row plays on the voice, from its rhythm step.
using ToneOf = int (*)(ChordTones& tones, std::size_t voice, char step, int line);

int VoicedTone(ChordTones& tones, std::size_t voice, char /*step*/, int /*line*/) { return tones.voicing[voice]; }

int RootTone(ChordTones& tones, std::size_t /*voice*/, char /*step*/, int /*line*/) {
    return tones.chord.root + 12 * tones.octave;
}

int BrokenTone(ChordTones& tones, std::size_t /*voice*/, char /*step*/, int line) {
    const int note = tones.chord.root + 12 * tones.octave + tones.steps[tones.next++ % tones.steps.size()];
    if (note > MaxNote) Fail(line, "broken chord note out of range; lower oct=");
    return note;
}

// r root (or the chord's /BASS), o octave, f fifth, l fifth below, t third, s seventh.
int BassTone(ChordTones& tones, std::size_t /*voice*/, char step, int line) {
    const Chord& chord = tones.chord;
    const int root = chord.root + 12 * tones.octave;
    const int bass = chord.bass + 12 * tones.octave;
    const std::vector<int>& intervals = chord.intervals;
    const int fifth = intervals.size() > 2 ? intervals[2] : 7;
    int note = bass;
    switch (std::tolower(static_cast<unsigned char>(step))) {
        case 'o': note = bass + 12; break;
        case 'f': note = root + fifth; break;
        case 'l': note = root + fifth - 12; break;
        case 't': note = root + intervals[1]; break;
        case 's': note = root + (intervals.size() > 3 ? intervals[3] : 12); break;
        default: break;
    }
    if (note < 0 || note > MaxNote) Fail(line, "bass note out of range; change oct=");
    return note;
}

// The 0xy arpeggio of a chord: its two tones above the root, kept within the 15 semitones xy can hold.
int ArpeggioParam(const Chord& chord) {
    auto upper = [&](std::size_t i) {
        const int interval = i < chord.intervals.size() ? chord.intervals[i] : 12;
        return interval > 15 ? interval - 12 : interval;
    };
    return upper(1) * 16 + upper(2);
}

}  // namespace

// What a chord command plays, found from its keyword once.
struct ChordMode {
    const char* keyword;
    int octave;           // oct= when not given
    const char* rhythm;   // rhythm= when not given
    const char* allowed;  // the characters its rhythm may use
    bool voiced;          // one chord tone a channel, over several; the others play on one channel
    bool stepped;         // takes order= and, without rhythm=, plays a tone a row where the others sound once and hold
    bool arpeggio;        // the 0xy arpeggio on every row while the chord sounds
    ToneOf tone;
};

namespace {

const ChordMode ChordModeTable[] = {
    {"bass", 2, "R", "roftslROFTSL=.-", false, false, false, BassTone},
    {"arp", 4, "X", "xX=.-", false, false, true, RootTone},
    {"broken", 4, "X", "xX=.-", false, true, false, BrokenTone},
    {"pad", 4, "X", "xX=.-", true, false, false, VoicedTone},
};

// A chord command as its words set it up.
struct ChordLine {
    const ChordMode& mode;
    const std::vector<int>& channels;
    int instrument;
    int octave;
    int volume;
    bool holds;
    std::string rhythm;
    Order order;
    int line;
};

// What the chord before left sounding, for a held voice to tie over.
struct Previous {
    std::vector<int> voicing;
    bool sounds = false;
};

// Writes one chord into its rows from `row` on.
void PlayChord(SongState& state, const ChordLine& chords, const ChordItem& item, int row, Previous& previous) {
    const ChordMode& mode = chords.mode;
    const std::size_t voices = chords.channels.size();
    std::vector<int> voicing;
    if (!item.rest && mode.voiced) {
        voicing = VoiceChord(item.chord, voices, chords.octave * 12 + 7, previous.voicing);
        if (voicing.empty()) {
            Fail(chords.line, "no voicing of " + item.name + " in " + std::to_string(voices) + " voices around oct=" +
                                  std::to_string(chords.octave) + " stays below B-7; lower oct=");
        }
    }
    ChordTones tones{item.chord, chords.octave, voicing,
                     !item.rest && mode.stepped ? BrokenSteps(item.chord, chords.order) : std::vector<int>{}};
    bool sounding = false;
    for (int offset = 0; offset < item.length; ++offset) {
        const char step = StepAt(item, chords.holds, chords.rhythm, offset);
        for (std::size_t v = 0; v < voices; ++v) {
            Cell& cell = state.At(row + offset, chords.channels[v], chords.line);
            cell = Cell{};
            if (step == '=') {
                cell.note = KeyOff;
                sounding = false;
                continue;
            }
            if (step != '.' && step != '-') {
                sounding = true;
                const bool held = chords.holds && mode.voiced && offset == 0;
                // A held voice that keeps its tone into the next chord is tied, not struck again.
                if (held && previous.sounds && voicing[v] == previous.voicing[v]) continue;
                cell.volume =
                    std::isupper(static_cast<unsigned char>(step)) != 0 ? chords.volume : chords.volume * 3 / 4;
                cell.note = mode.tone(tones, v, step, chords.line) + 1;
                if (held && previous.sounds) {
                    // One that moves glides to its new tone: struck again, its envelope would start from silence.
                    cell.effect = TonePortamentoEffect;
                    cell.param = GlideParam;
                } else {
                    cell.instrument = chords.instrument;
                    cell.tie = held && row + offset == 0;
                }
            }
            if (mode.arpeggio && sounding) {
                cell.effect = ArpeggioEffect;
                cell.param = ArpeggioParam(item.chord);
            }
        }
    }
    if (!item.rest && mode.voiced) previous.voicing = voicing;
    previous.sounds = !item.rest && sounding;
}

// The chord a command now sounds over an item's rows, in place of what it wrote there before; a rest sounds none.
void RecordChord(std::vector<ChordSpan>& spans, const ChordItem& item, int row, int channel) {
    const int end = row + item.length;
    spans.erase(std::remove_if(spans.begin(), spans.end(),
                               [&](const ChordSpan& span) {
                                   return span.channel == channel && span.row < end && span.row + span.rows > row;
                               }),
                spans.end());
    if (item.rest) return;
    ChordSpan span{row, item.length, channel, item.name, {item.chord.bass % 12}};
    for (int interval : item.chord.intervals) span.tones.push_back((item.chord.root + interval) % 12);
    spans.push_back(span);
}

}  // namespace

const ChordMode* FindChordMode(const std::string& keyword) {
    const auto found = std::find_if(std::begin(ChordModeTable), std::end(ChordModeTable),
                                    [&](const ChordMode& mode) { return keyword == mode.keyword; });
    return found != std::end(ChordModeTable) ? &*found : nullptr;
}

void ReadChords(SongState& state, const ChordMode& mode, const std::vector<int>& channels, int instrument,
                Params& params, const std::vector<std::string>& tokens) {
    const int line = params.Line();
    const std::string keyword = mode.keyword;
    if (!mode.voiced && channels.size() != 1) Fail(line, keyword + " plays on one channel");
    int row = params.Integer("at", state.Cursor(channels[0]), 0, 255);
    const int octave = params.Integer("oct", mode.octave, 0, 7);
    const int length = params.Integer("len", 16, 1, 256);
    // Accents play at vol=, the rest at three quarters of it; by default vol= is the instrument's own.
    const int volume =
        params.Hex("vol", state.song.instruments[static_cast<std::size_t>(instrument - 1)].volume, 0, 64);
    // Without a written rhythm a chord sounds once and holds; a broken chord plays a tone a row.
    const bool holds = !params.Has("rhythm") && !mode.stepped;
    const std::string rhythm = params.Text("rhythm", mode.rhythm);
    const std::string order = mode.stepped ? params.Text("order", "up") : "up";
    params.Finish(keyword);
    const ChordLine chords{mode, channels, instrument, octave, volume, holds, rhythm, ParseOrder(order, line), line};
    if (rhythm.empty() || rhythm.find_first_not_of(mode.allowed) != std::string::npos) {
        Fail(line, "rhythm for " + keyword + " may only use '" + mode.allowed + "'");
    }
    Previous previous;
    Pattern& pattern = state.Current();
    const bool bed = holds && mode.voiced;
    if (bed) {
        for (int channel : channels)
            if (std::find(pattern.bedChannels.begin(), pattern.bedChannels.end(), channel) == pattern.bedChannels.end())
                pattern.bedChannels.push_back(channel);
    }
    for (const ChordItem& item : ParseChordList(tokens, length, line)) {
        PlayChord(state, chords, item, row, previous);
        RecordChord(pattern.chords, item, row, channels[0]);
        if (bed && item.rest) pattern.bedRests.push_back(ChordSpan{row, item.length, channels[0], "r", {}});
        row += item.length;
    }
    for (int channel : channels) state.Cursor(channel) = std::min(row, state.Current().rows);
}
