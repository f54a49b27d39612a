/*
 * Turns source lines into a checked Song in one pass. Read joins continued lines and hands each
 * statement to ReadLine, where an open pattern in the shared SongState decides whether the song's
 * own keywords or the pattern commands are understood. The pattern commands, some of them in other
 * readers, write cells through that same state. Order entries are kept as names with their lines
 * until Validate, so an order may come before its patterns, while channels and any from= source
 * must come first.
 */
#include "song_reader.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chords.h"
#include "drums.h"
#include "instrument_reader.h"
#include "params.h"
#include "sections.h"
#include "sequence.h"
#include "song_state.h"
#include "text.h"

namespace {

const std::string& Single(const std::vector<std::string>& words, int line) {
    if (words.size() != 2) Fail(line, "'" + words[0] + "' takes one value");
    return words[1];
}

// The song's lines: the song's own statements between patterns, and each pattern's commands up to its end.
class SongReader {
public:
    SongReader(const std::vector<std::string>& lines, const Limits& limits) : lines_(lines), state_(limits) {}

    Song Read() {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            // Taken before continuation lines move i on, so an error in a joined statement names
            // the line it starts on.
            const int line = static_cast<int>(i) + 1;
            std::string text = Trim(StripComment(lines_[i]));
            // A trailing backslash lets a long definition go on over the next lines.
            while (!text.empty() && text.back() == '\\' && i + 1 < lines_.size()) {
                // The backslash becomes a blank, so words on either side of the join stay apart.
                // On the last line there is nothing to join and the backslash stays in the text.
                text.pop_back();
                text += ' ';
                text += Trim(StripComment(lines_[++i]));
            }
            // Continued onto an empty line, a line can be blanks alone.
            text = Trim(text);
            // ReadLine takes words[0] without a check, so blank text must not reach it.
            if (!text.empty()) ReadLine(text, line);
        }
        // A pattern still open here would otherwise be accepted with its 'end' forgotten.
        if (state_.pattern >= 0) {
            Fail(static_cast<int>(lines_.size()), "pattern '" + state_.Current().name + "' is missing 'end'");
        }
        Validate();
        // The song is moved out of the state, so a reader is good for one Read.
        return std::move(state_.song);
    }

private:
    void ReadLine(const std::string& text, int line) {
        const std::vector<std::string> words = SplitWords(text);
        const std::string& keyword = words[0];
        // The text is already trimmed, so the keyword sits at its start. Cutting it off, rather
        // than joining the words again, keeps the blanks inside a title as written.
        const std::string rest = Trim(text.substr(keyword.size()));
        Song& song = state_.song;
        if (state_.pattern >= 0) {
            ReadPatternLine(keyword, words, text, line);
        } else if (keyword == "title") {
            if (rest.empty() || rest.size() > 20 || !IsPlainText(rest)) {
                Fail(line, "title must be 1..20 printable ASCII characters");
            }
            song.title = rest;
        } else if (keyword == "composer") {
            if (!IsPlainText(rest)) Fail(line, "composer must be printable ASCII");
            song.composer = rest;
        } else if (keyword == "speed") {
            song.speed = ParseInt(Single(words, line), MinSpeed, MaxSpeed, line, "speed");
        } else if (keyword == "bpm") {
            song.bpm = ParseInt(Single(words, line), MinBpm, MaxBpm, line, "bpm");
        } else if (keyword == "channels") {
            // Cells are addressed as row * channels + channel, so a new count after a pattern
            // exists would point its rows at the wrong cells.
            if (!song.patterns.empty()) Fail(line, "channels must be set before the first pattern");
            song.channels = ParseInt(Single(words, line), 2, 32, line, "channels");
            if (song.channels % 2 != 0) Fail(line, "channels must be even");
        } else if (keyword == "gain") {
            song.gainDb = ParseNumber(Single(words, line), -48.0, 0.0, line, "gain (dB)");
        } else if (keyword == "restart") {
            // The order may still grow after this line, so the upper bound is checked in Validate,
            // with the line kept for the error.
            song.restart = ParseInt(Single(words, line), 0, 255, line, "restart");
            restartLine_ = line;
        } else if (keyword == "order") {
            // Several order lines add up to one list, and the limit of 256 counts them together.
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (order_.size() >= 256) Fail(line, "the order list is longer than 256 entries");
                order_.emplace_back(words[i], line);
            }
        } else if (keyword == "instrument") {
            ReadInstrumentLine(state_, words, line);
        } else if (keyword == "phrase") {
            ReadPhrase(text, line);
        } else if (keyword == "key") {
            ReadDrumKey(state_, words, line);
        } else if (keyword == "pattern") {
            BeginPattern(words, line);
        } else {
            Fail(line, "unknown keyword '" + keyword + "'");
        }
    }

    // Stores the tokens unread, with the line they came from; they are split into words here and
    // nothing more. Without a colon, substr(0, npos) takes the whole text, so the head can be
    // split before the test that rejects it.
    void ReadPhrase(const std::string& text, int line) {
        const std::size_t colon = text.find(':');
        const std::vector<std::string> head = SplitWords(text.substr(0, colon));
        if (colon == std::string::npos || head.size() != 2) Fail(line, "phrase needs: phrase NAME : notes...");
        if (state_.phrases.count(head[1]) != 0) Fail(line, "phrase '" + head[1] + "' defined twice");
        state_.phrases[head[1]] = Phrase{SplitWords(text.substr(colon + 1)), line};
    }

    // Builds the pattern aside and adds it to the song only when every check has passed. Its name
    // is entered after the from= lookup, so a pattern can copy an earlier one but not itself.
    void BeginPattern(const std::vector<std::string>& words, int line) {
        Song& song = state_.song;
        if (song.channels == 0) Fail(line, "set channels before the first pattern");
        if (words.size() < 3 || words.size() > 5) {
            Fail(line, "pattern needs: pattern NAME ROWS [from=OTHER] [kind=break]");
        }
        if (patternIndex_.count(words[1]) != 0) Fail(line, "pattern '" + words[1] + "' defined twice");
        if (song.patterns.size() >= 256) Fail(line, "at most 256 patterns");
        Pattern pattern;
        pattern.name = words[1];
        pattern.line = line;
        pattern.rows = ParseInt(words[2], 1, 256, line, "rows");
        // One cell for each channel of each row: 64 rows of 8 channels make 512 cells.
        pattern.cells.assign(static_cast<std::size_t>(pattern.rows * song.channels), Cell{});
        Params params(words, 3, line);
        const std::string source = params.Text("from", "");
        const std::string kind = params.Text("kind", "");
        params.Finish("pattern");
        if (!kind.empty() && kind != "break") Fail(line, "kind may only be break");
        pattern.breakdown = kind == "break";
        if (!source.empty()) {
            const auto found = patternIndex_.find(source);
            if (found == patternIndex_.end()) Fail(line, "undefined pattern '" + source + "'");
            // This refers into song.patterns, so the copying must be finished before push_back
            // below, which may move the vector's elements.
            const Pattern& other = song.patterns[static_cast<std::size_t>(found->second)];
            if (other.rows != pattern.rows) {
                Fail(line, "pattern '" + source + "' has " + std::to_string(other.rows) + " rows, not " + words[2]);
            }
            // The copy is independent of its source, and commands in the new pattern then write
            // over it. The kind is not taken along: a copy of a break is one only if its own line
            // says so.
            pattern.cells = other.cells;
            pattern.chords = other.chords;
            pattern.bedChannels = other.bedChannels;
            pattern.bedRests = other.bedRests;
        }
        // Channel cursors belong to the open pattern, so they start again at row 0, even when the
        // cells were copied.
        state_.cursor.assign(static_cast<std::size_t>(song.channels), 0);
        patternIndex_[pattern.name] = static_cast<int>(song.patterns.size());
        song.patterns.push_back(pattern);
        state_.pattern = static_cast<int>(song.patterns.size()) - 1;
    }

    // Handles the commands by what their line must hold: end, clear and fx have no colon; beat and
    // effects need one but no instrument before it; the rest need both. The tests must stay in
    // this order, as the later ones would reject the earlier commands.
    void ReadPatternLine(const std::string& keyword, const std::vector<std::string>& words, const std::string& text,
                         int line) {
        if (keyword == "end") {
            if (words.size() != 1) Fail(line, "'end' takes no values");
            state_.pattern = -1;
            return;
        }
        if (keyword == "clear") {
            for (int channel : state_.ChannelList(Single(words, line), line)) {
                // Blanks the cells, copied ones included, and rewinds the cursor so that the
                // channel's next command starts at the top.
                for (int row = 0; row < state_.Current().rows; ++row) state_.At(row, channel, line) = Cell{};
                state_.Cursor(channel) = 0;
            }
            return;
        }
        if (keyword == "fx") {
            if (words.size() != 4) Fail(line, "fx needs: fx CHANNEL ROW EFFECT");
            // Channels are written from 1 and rows from 0. Only the effect and its parameter are
            // replaced; a note already in the cell stays.
            Cell& cell = state_.At(ParseInt(words[2], 0, 255, line, "row"), state_.Channel(words[1], line), line);
            if (!TryParseEffect(words[3], cell.effect, cell.param)) Fail(line, "bad effect '" + words[3] + "'");
            return;
        }
        const ChordMode* chords = FindChordMode(keyword);
        if (chords == nullptr && keyword != "seq" && keyword != "beat" && keyword != "effects") {
            Fail(line, "unknown keyword '" + keyword + "' in pattern");
        }
        // The first colon ends the head, so any later one belongs to the body.
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) Fail(line, "'" + keyword + "' needs a ':' before its notes");
        const std::vector<std::string> head = SplitWords(text.substr(0, colon));
        const std::string body = text.substr(colon + 1);
        if (keyword == "beat") {
            ReadBeat(state_, head, body, line);
            return;
        }
        if (keyword == "effects") {
            ReadEffects(head, body, line);
            return;
        }
        if (head.size() < 3) Fail(line, keyword + " needs a channel and an instrument");
        // Looked up at once, so an instrument must be defined above the pattern that plays it.
        const int instrument = state_.InstrumentNumber(head[2], line);
        Params params(head, 3, line);
        if (chords == nullptr) {
            ReadSeq(state_, state_.Channel(head[1], line), instrument, params, SplitWords(body));
        } else {
            ReadChords(state_, *chords, state_.ChannelList(head[1], line), instrument, params, SplitWords(body));
        }
    }

    // Effects written row after row over what is there, the list repeating: a swing of speeds, a pan sweep.
    void ReadEffects(const std::vector<std::string>& head, const std::string& body, int line) {
        if (head.size() < 2) Fail(line, "effects needs a channel");
        const int channel = state_.Channel(head[1], line);
        const int patternRows = state_.Current().rows;
        Params params(head, 2, line);
        const int row = params.Integer("at", 0, 0, 255);
        // By default the list runs to the pattern's end: at=16 in a pattern of 64 rows gives 48.
        // The min keeps the difference from going below zero.
        const int rows = params.Integer("len", patternRows - std::min(row, patternRows), 1, 256);
        params.Finish("effects");
        const std::vector<std::string> effects = SplitWords(body);
        if (effects.empty()) Fail(line, "effects needs at least one effect");
        for (int r = 0; r < rows; ++r) {
            // The list wraps by row: with three effects, r = 5 takes 5 % 3 = 2, the third. A "..."
            // leaves its cell alone but still uses up its place in the cycle.
            const std::string& effect = effects[static_cast<std::size_t>(r) % effects.size()];
            if (effect == "...") continue;
            Cell& cell = state_.At(row + r, channel, line);
            if (!TryParseEffect(effect, cell.effect, cell.param)) Fail(line, "bad effect '" + effect + "'");
        }
    }

    // Makes the checks that need the whole song, and turns order names into pattern indices.
    // JoinSections comes last because it needs the finished order.
    void Validate() {
        Song& song = state_.song;
        const int last = static_cast<int>(lines_.size());
        if (song.title.empty()) Fail(last, "song needs a title");
        if (order_.empty()) Fail(last, "song needs an order list");
        for (const auto& [name, line] : order_) {
            const auto found = patternIndex_.find(name);
            if (found == patternIndex_.end()) Fail(line, "undefined pattern '" + name + "'");
            song.order.push_back(found->second);
        }
        // Restart counts order entries from 0, so an order of 8 takes 0..7. The default of 0
        // passes, as the order is not empty here.
        if (song.restart >= static_cast<int>(song.order.size())) {
            Fail(restartLine_, "restart must point inside the order list");
        }
        JoinSections(song);
    }

    // A reference, so the caller's lines must outlive the reader.
    const std::vector<std::string>& lines_;
    SongState state_;
    std::map<std::string, int> patternIndex_;
    std::vector<std::pair<std::string, int>> order_;
    int restartLine_ = 0;
};

}  // namespace

Song ReadSong(const std::vector<std::string>& lines, const Limits& limits) { return SongReader(lines, limits).Read(); }
