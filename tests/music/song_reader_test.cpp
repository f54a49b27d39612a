// The song reader and the module builder: each fault in a source stops with its line, the work and the module
// stay within their limits, and chords, volumes and the module read back as written.
#include "song_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "text.h"
#include "xm_file.h"
#include "xmc.h"

namespace {

// A small song with a gap at line 5 for the line under test.
std::vector<std::string> SongWith(const std::string& line) {
    return {"title Test",
            "channels 4",
            "instrument lead type=saw rate=22050 base=C-4",
            "instrument kick type=kick len=0.05",
            line,
            "pattern a 16",
            "    seq 1 lead : C-4 E-4 G-4",
            "end",
            "order a"};
}

// Turns success into a value too, so one comparison serves both outcomes: a song that builds gives
// line -1, which no song line has, and the text "no error". An exception of another type is not
// caught here and fails the test that called.
SongError ErrorOf(const std::vector<std::string>& lines, const Limits& limits = {}) {
    try {
        // Builds the whole module and drops the bytes, where reading the song alone would not do:
        // the limits on sample size and synthesis work are reported through this same path.
        BuildModule(lines, limits);
    } catch (const SongError& error) {
        return error;
    }
    return {-1, "no error"};
}

TEST(SongReader, FaultsNameTheirLine) {
    struct Case {
        const char* name;
        std::string line;
        int at;
        const char* message;
    };
    const std::string nested = "phrase p0 : C-4\n";
    // Volumes are hex, so vol=64 means 100, above the full volume of hex 40, which is 64. The
    // pulse case reaches 0.9 + 0.2 = 1.1 of a cycle, and 1.3 / 0.25 = 5.2 is not a whole multiple.
    // For the short cycle, B-7 is about 3951 Hz, so a rate of 2000 gives about half a sample a
    // cycle against the 8 needed.
    const Case cases[] = {
        {"unknown keyword", "tempo 120", 5, "unknown keyword 'tempo'"},
        {"not a number", "speed fast", 5, "speed must be a number, got 'fast'"},
        {"speed out of range", "speed 40", 5, "speed 40 is out of range 1..31"},
        {"undefined pattern", "order nosuch", 5, "undefined pattern 'nosuch'"},
        {"undefined instrument", "key z nothere C-4", 5, "undefined instrument 'nothere'"},
        {"bad instrument type", "instrument thing type=harpsichord", 5, "unknown instrument type 'harpsichord'"},
        {"no type", "instrument thing vol=20", 5, "instrument 'thing' needs type="},
        {"parameter of another type", "instrument thing type=kick voices=3", 5,
         "unknown parameter 'voices' for type=kick"},
        {"parameter twice", "instrument thing type=saw harm=2 harm=3", 5, "'harm' given twice"},
        {"instrument twice", "instrument lead type=sine", 5, "instrument 'lead' defined twice"},
        {"decimal full volume", "instrument thing type=sine vol=64", 5, "vol 64 is out of range 00..40 (hex)"},
        {"panning not hex", "instrument thing type=sine pan=left", 5, "pan must be hex, got 'left'"},
        {"rate out of range", "instrument thing type=kick rate=200000", 5, "rate 200000 is out of range"},
        {"word not a choice", "instrument thing type=noise mode=notch", 5, "mode must be one of lp, bp, hp"},
        {"bits", "instrument thing type=sine bits=12", 5, "bits must be one of 8, 16"},
        {"envelope falls back", "instrument thing type=sine env=0:0,10:64,5:0", 5, "envelope ticks must start at 0"},
        {"envelope and adsr", "instrument thing type=sine env=0:64,9:0 adsr=1,2,3,4", 5, "either env= or adsr="},
        {"sustain past the points", "instrument thing type=sine env=0:64,9:0 sus=4", 5, "sus names a point"},
        {"pulse width leaves the cycle", "instrument thing type=pulse duty=0.9 pwm=0.2", 5, "duty +/- pwm"},
        {"fm ratio", "instrument thing type=fm ratio=1.3", 5, "ratio must be a multiple of 0.25"},
        {"cycle too short", "instrument thing type=saw rate=2000 base=B-7", 5, "samples a cycle (needs 8..8192)"},
        {"title too long", "title A Title Of Far Too Many Letters", 5, "title must be 1..20"},
        {"odd channels", "channels 3", 5, "channels must be even"},
        {"drum key reserved", "key . kick C-4", 5, "'.' cannot be a drum key"},
        {"bad note", "key z kick H-4", 5, "bad note name 'H-4'"},
    };
    for (const Case& c : cases) {
        const SongError error = ErrorOf(SongWith(c.line));
        EXPECT_EQ(error.line, c.at) << c.name << ": " << error.message;
        // The expected text is a fragment looked for anywhere in the message, so a case can leave
        // out the tail, such as the range after "rate 200000 is out of range". A song that builds
        // fails here as well, since "no error" contains none of the fragments.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.message;
    }
}

// A backslash continued onto an empty line once left a line of blanks alone, which crashed the reader.
TEST(SongReader, ALineContinuedOntoNothingIsAnEmptyLine) {
    std::vector<std::string> lines = SongWith(" \\");
    // The empty string goes in straight after the backslash line, so the two join into a line of
    // blanks. From here on every later line has moved down by one, which is why the seq line is at
    // index 7 below.
    lines.insert(lines.begin() + 5, "");
    EXPECT_EQ(ErrorOf(lines).message, "no error");
    lines[7] = "    seq 1 lead : C-4 E-4 G-4 \\";
    // This time the continued line has real text before the backslash. The blanks must be what it
    // joins to: if it swallowed "end" instead, the pattern would be left open and an error would
    // come back.
    lines.insert(lines.begin() + 8, "   ");
    EXPECT_EQ(ErrorOf(lines).message, "no error");
}

TEST(SongReader, PatternFaultsNameTheirLine) {
    struct Case {
        const char* name;
        std::vector<std::string> body;
        int at;  // line of the song, counting the pattern's line as 6
        const char* message;
    };
    // In the first case C-4:10 takes rows 0 to 9 and D-4:10 would take 10 to 19. Rows count from
    // 0, so the first row that a 16-row pattern lacks is row 16, the one the message gives.
    const Case cases[] = {
        {"past the end", {"seq 1 lead : C-4:10 D-4:10"}, 7, "writes past the end of pattern 'p' (row 16 of 16)"},
        {"unknown channel", {"seq 5 lead : C-4"}, 7, "channel 5 is out of range 1..4"},
        {"no colon", {"seq 1 lead C-4"}, 7, "'seq' needs a ':' before its notes"},
        {"incomplete modifier", {"seq 1 lead : C-4v2"}, 7, "incomplete modifier in 'C-4v2'"},
        {"slide on a rest", {"seq 1 lead : r>4"}, 7, "only apply to notes"},
        {"undefined phrase", {"seq 1 lead : *nothing"}, 7, "undefined phrase 'nothing'"},
        {"no drum key", {"beat 2 : k..q"}, 7, "no drum key 'q'"},
        {"bad chord", {"pad 1,2,3 lead : Cmaj13"}, 7, "bad chord name 'Cmaj13'"},
        {"chord has no voicing this high", {"pad 1,2,3,4 lead oct=7 : C"}, 7, "no voicing of C in 4 voices"},
        {"bass on two channels", {"bass 1,2 lead : C"}, 7, "bass plays on one channel"},
        {"rhythm letter", {"bass 1 lead rhythm=r.x. : C"}, 7, "rhythm for bass may only use"},
        {"bass too low", {"bass 1 lead oct=0 rhythm=l : C"}, 7, "bass note out of range"},
        {"channel twice", {"clear 1,1"}, 7, "channel 1 is listed twice"},
        {"unknown command", {"loop 4"}, 7, "unknown keyword 'loop' in pattern"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"title Test",
                                          "channels 4",
                                          "instrument lead type=saw rate=22050 base=C-4",
                                          "instrument kick type=kick len=0.05",
                                          "key k kick C-4",
                                          "pattern p 16"};
        lines.insert(lines.end(), c.body.begin(), c.body.end());
        lines.insert(lines.end(), {"end", "order p"});
        const SongError error = ErrorOf(lines);
        EXPECT_EQ(error.line, c.at) << c.name << ": " << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.message;
    }
}

TEST(SongReader, SongFaultsNameTheirLine) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int at;
        const char* message;
    };
    const Case cases[] = {
        {"no title", {"channels 2", "pattern p 4", "end", "order p"}, 4, "song needs a title"},
        {"no order", {"title T", "channels 2", "pattern p 4", "end"}, 4, "song needs an order list"},
        {"missing end", {"title T", "channels 2", "pattern p 4"}, 3, "pattern 'p' is missing 'end'"},
        {"restart past the order",
         {"title T", "channels 2", "restart 1", "pattern p 4", "end", "order p"},
         3,
         "restart must point inside the order list"},
        {"channels after a pattern",
         {"title T", "channels 2", "pattern p 4", "end", "channels 4"},
         5,
         "channels must be set before the first pattern"},
        {"pattern before channels", {"title T", "pattern p 4", "end", "order p"}, 2, "set channels before"},
        {"copy of another length",
         {"title T", "channels 2", "pattern p 4", "end", "pattern q 8 from=p", "end"},
         5,
         "pattern 'p' has 4 rows, not 8"},
        {"phrase that inserts itself",
         {"title T", "channels 2", "instrument s type=sine", "phrase a : C-4 *a", "pattern p 64", "seq 1 s : *a", "end",
          "order p"},
         4,
         "phrases nest too deeply"},
    };
    for (const Case& c : cases) {
        const SongError error = ErrorOf(c.lines);
        EXPECT_EQ(error.line, c.at) << c.name << ": " << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.message;
    }
}

TEST(SongReader, PhraseExpansionStopsAtItsBoundOnTheCommandsLine) {
    // Seven phrases that each insert the one before ten times stand for ten million notes.
    std::vector<std::string> lines = {"title Nest", "channels 2", "instrument lead type=saw", "phrase p0 : C-4"};
    for (int i = 1; i <= 7; ++i) {
        std::string line = "phrase p" + std::to_string(i) + " :";
        // Each level multiplies by ten: p3 stands for 1000 notes, p4 for 10,000 and p7 for 10^7.
        // The text stays tiny, so the bound has to stop the work during expansion. Seven levels
        // must also stay within the nesting limit, or the message would be the one about phrases
        // nesting too deeply.
        for (int k = 0; k < 10; ++k) line += " *p" + std::to_string(i - 1);
        lines.push_back(line);
    }
    // The same phrase meets a different bound in each command: seq runs into the token limit,
    // while a beat is held to the rows of its pattern, here 16, and reports that instead.
    const std::pair<const char*, const char*> cases[] = {
        {"seq 1 lead : *p7", "the phrases expand to more than 4096 tokens"},
        {"beat 2 : *p7", "more steps than a pattern has rows"},
    };
    for (const auto& [command, message] : cases) {
        std::vector<std::string> song = lines;
        song.insert(song.end(), {"pattern p 16", command, "end", "order p"});
        const SongError error = ErrorOf(song);
        EXPECT_EQ(error.line, static_cast<int>(lines.size()) + 2) << command;
        EXPECT_EQ(error.message, message) << command;
    }
}

std::vector<std::string> SongOfOneInstrument(const std::string& instrument) {
    return {"title T", "channels 2", "instrument kick type=kick len=0.1", instrument, "pattern p 4", "end", "order p"};
}

TEST(SongReader, SynthesisWorkAndModuleSizeStopAtTheInstrumentsLine) {
    struct Case {
        const char* name;
        const char* instrument;
        const char* message;
    };
    // C-0 is about 16.35 Hz, so at 96000 Hz a cycle has about 5871 samples; 2000 cycles of 16-bit
    // samples make about 23.5 million bytes, or 22.40 MB of 1024 x 1024 bytes. The kick before it
    // brings the total to 22.41. At C-2 with 300 cycles the sample is about 880,000 bytes, which
    // fits, so the synthesis limit has to stop it. The pluck has 8 x 96000 samples of two bytes,
    // about 1.46 MB.
    const Case cases[] = {
        {"ten-minute pad", "instrument pad type=pad rate=96000 base=C-0 voices=9 cycles=2000",
         "instrument 'pad': its sample of 22.40 MB takes the module to 22.41 MB, over the 1.00 MB limit"},
        {"23 MB sine pad", "instrument pad type=pad wave=sine rate=96000 base=C-0 voices=1 cycles=2000",
         "over the 1.00 MB limit"},
        {"billions of steps", "instrument pad type=pad rate=96000 base=C-2 voices=9 cycles=300",
         "instrument 'pad' takes 2900 million synthesis steps (samples times partials), past the 134 million"},
        {"long pluck", "instrument harp type=pluck rate=96000 len=8", "instrument 'harp': its sample of 1.4"},
    };
    for (const Case& c : cases) {
        const SongError error = ErrorOf(SongOfOneInstrument(c.instrument));
        EXPECT_EQ(error.line, 4) << c.name << ": " << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.message;
    }
}

TEST(SongReader, LimitsAreTheCallersToSet) {
    Limits small;
    small.moduleBytes = 4000;
    const SongError error = ErrorOf(SongOfOneInstrument("instrument hat type=hat len=0.05"), small);
    EXPECT_EQ(error.line, 3) << error.message;
    EXPECT_NE(error.message.find("instrument 'kick': its sample of"), std::string::npos) << error.message;
    small = Limits{};
    small.synthesisSteps = 1000;
    EXPECT_EQ(ErrorOf(SongOfOneInstrument("instrument s type=sine"), small).line, 3);
}

// Gives a song of one 64-row pattern on four channels, read but not built into a module, so tests
// can look at its cells directly. The instrument is named pad whatever its type. Errors are not
// caught here, so a body that the reader refuses fails the calling test.
Song Read(const std::vector<std::string>& body, const std::string& instrument = "type=pad adsr=40,0,64,20") {
    std::vector<std::string> lines = {"title T", "channels 4", "instrument pad " + instrument, "pattern p 64"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(), {"end", "order p"});
    return ReadSong(lines, Limits{});
}

// The notes struck on a channel, row by row: a note byte where one is struck, 0 elsewhere.
std::vector<int> Strikes(const Song& song, int channel) {
    // Cells lie row after row, with one cell per channel in each row, hence row * channels +
    // channel. A key-off is a note value too and shows up as non-zero, so a caller that counts
    // strikes must allow for it.
    std::vector<int> notes;
    const Pattern& pattern = song.patterns[0];
    for (int row = 0; row < pattern.rows; ++row)
        notes.push_back(pattern.cells[static_cast<std::size_t>(row * song.channels + channel)].note);
    return notes;
}

TEST(SongReader, AChordWithoutRhythmSoundsOnceAndHolds) {
    const Song song = Read({"pad 1,2,3 pad len=32 : Am C"});
    for (int channel = 0; channel < 3; ++channel) {
        const std::vector<int> notes = Strikes(song, channel);
        int struck = 0;
        for (int row = 0; row < 64; ++row) {
            if (notes[static_cast<std::size_t>(row)] == 0) continue;
            ++struck;
            EXPECT_TRUE(row == 0 || row == 32) << "channel " << channel << " struck on row " << row;
        }
        EXPECT_GE(struck, 1);
    }
    // Am to C keeps C and E: two voices are tied over, one moves from A to G.
    int moved = 0;
    // Row 32 is where C begins. A zero there means the voice is still sounding its tone from Am,
    // so the sum counts the channels that were given a new note.
    for (int channel = 0; channel < 3; ++channel) moved += Strikes(song, channel)[32] != 0;
    EXPECT_EQ(moved, 1);
}

TEST(SongReader, AHeldPadVoiceGlidesToItsNextToneInsteadOfStrikingAgain) {
    const Song song = Read({"pad 1,2,3 pad len=32 : Am C"});
    for (int channel = 0; channel < 3; ++channel) {
        const Cell& first = song.patterns[0].cells[static_cast<std::size_t>(channel)];
        EXPECT_NE(first.instrument, 0) << "the first chord is struck";
        const Cell& moved = song.patterns[0].cells[static_cast<std::size_t>(32 * song.channels + channel)];
        if (moved.note == 0) continue;
        // In an XM module a note with an instrument number restarts the envelope. With tone
        // portamento and no instrument, the note is just the pitch to slide to, and the voice
        // keeps its level. Voices tied over have no note in this row and were skipped above.
        EXPECT_EQ(moved.instrument, 0) << "a strike would start its envelope from silence";
        EXPECT_EQ(moved.effect, TonePortamentoEffect);
        EXPECT_EQ(moved.param, GlideParam);
    }
}

// A song of patterns named by their letter: p holds a pad, q holds the same pad, r is empty, s holds a lead
// to its end, t a kick.
Song Sections(const std::string& order, const std::string& restart = "0", const std::string& drone = "no") {
    // Patterns are numbered as they are defined, so p to t are 0 to 4 whatever the order string
    // says. Pads play on channel index 0, and the lead and kick on index 1. The order comes after
    // all the patterns, so how one pattern leads into the next is known only once the song has
    // been read to its end.
    return ReadSong({"title T",
                     "channels 2",
                     "instrument pad type=pad",
                     "instrument lead type=saw drone=" + drone,
                     "instrument kick type=kick",
                     "pattern p 16",
                     "pad 1 pad : C",
                     "end",
                     "pattern q 16",
                     "pad 1 pad : G",
                     "end",
                     "pattern r 16",
                     "end",
                     "pattern s 16",
                     "seq 2 lead : C-5:16",
                     "end",
                     "pattern t 16",
                     "seq 2 kick : C-4:16",
                     "end",
                     "order " + order,
                     "restart " + restart},
                    Limits{});
}

const Cell& FirstCell(const Song& song, int pattern, int channel) {
    // Row 0 comes first in the cells, so the channel alone is the index. The reference points into
    // the song passed in: with a temporary song, as in the drone test, it must be used within the
    // same expression.
    return song.patterns[static_cast<std::size_t>(pattern)].cells[static_cast<std::size_t>(channel)];
}

TEST(SongReader, AHeldPadTiesIntoTheNextPatternOnlyWhereEveryPatternBeforeItLeavesItSounding) {
    const struct {
        const char* order;
        const char* restart;
        bool tied;
    } cases[] = {
        {"p q", "0", true},       // q always follows p, whose pad holds to its end
        {"q p", "0", false},      // q opens the song: nothing sounds before it
        {"p q r q", "0", false},  // once q follows r, which leaves nothing sounding
        {"p q p q", "1", true},   // the loop back to q comes from q's own end
        {"p q r", "1", false},    // the loop back to q comes from r
    };
    for (const auto& c : cases) {
        // A pattern is stored once and shared by all its places in the order, so its first cell
        // can glide only if that suits every way of reaching it. In "p q r q" the entry from p
        // would allow a tie, but the entry from r would glide from silence, so q strikes. The jump
        // from the end of the order to the restart position counts as an entry too.
        const Song song = Sections(c.order, c.restart);
        const Cell& first = FirstCell(song, 1, 0);
        EXPECT_EQ(first.instrument == 0, c.tied) << c.order;
        EXPECT_EQ(first.effect == TonePortamentoEffect, c.tied) << c.order;
        EXPECT_NE(first.note, 0) << c.order;
    }
}

// The lead in s lasts all 16 rows, which leaves no row in s for its key-off. It has to go into row
// 0 of the pattern that follows, r, which is pattern 2, on channel index 1.
TEST(SongReader, AHeldVoiceIsReleasedWhereItsSectionEndsUnlessItIsADrone) {
    // s leaves the lead sounding into r: r's first row keys it off.
    EXPECT_EQ(FirstCell(Sections("s r"), 2, 1).note, KeyOff);
    // A drone rings on, and a drum ends by itself (a key-off would cut it dead).
    EXPECT_EQ(FirstCell(Sections("s r", "0", "yes"), 2, 1).note, 0);
    EXPECT_EQ(FirstCell(Sections("t r"), 2, 1).note, 0);
    // Within a pattern, a line's last note ends with its length.
    EXPECT_EQ(Strikes(Read({"seq 1 pad : C-4:8"}), 0)[8], KeyOff);
}

TEST(SongReader, APatternMayBeMarkedABreak) {
    const Song song = ReadSong(
        {"title T", "channels 2", "pattern a 4", "end", "pattern b 4 from=a kind=break", "end", "order a b"}, Limits{});
    EXPECT_FALSE(song.patterns[0].breakdown);
    // Copying cells with from= does not settle the kind: b takes its rows from a, which is not a
    // break, and is marked by its own kind=.
    EXPECT_TRUE(song.patterns[1].breakdown);
    EXPECT_EQ(ErrorOf({"title T", "channels 2", "pattern a 4 kind=drop", "end", "order a"}).line, 3);
}

TEST(SongReader, AWrittenRhythmStrikesWhereItSays) {
    const Song song = Read({"pad 1,2 pad len=16 rhythm=X...x... : C"});
    const std::vector<int> notes = Strikes(song, 0);
    // The rhythm has eight steps and the chord sixteen rows, so the rhythm repeats once: strikes
    // fall on rows 0 and 8 from X and on rows 4 and 12 from x.
    for (int row = 0; row < 16; ++row) EXPECT_EQ(notes[static_cast<std::size_t>(row)] != 0, row % 4 == 0) << row;
    EXPECT_EQ(song.patterns[0].cells[0].volume, 0x40) << "upper case is accented";
    // Index 4 * 4 is row 4 in a song of four channels. Three quarters of 0x40 (64) is 48, or 0x30;
    // for the quieter instrument below, three quarters of 0x20 (32) is 24, or 0x18.
    EXPECT_EQ(song.patterns[0].cells[4 * 4].volume, 0x30) << "lower case plays at three quarters";
    const Song quieter = Read({"pad 1,2 pad len=16 rhythm=X...x... : C"}, "type=pad vol=20");
    EXPECT_EQ(quieter.patterns[0].cells[0].volume, 0x20) << "by default at the instrument's volume";
    EXPECT_EQ(quieter.patterns[0].cells[4 * 4].volume, 0x18);
}

TEST(SongReader, BassAndArpHoldTooButABrokenChordPlaysATuneARow) {
    const Song song = Read({"bass 1 pad : C:16", "arp 2 pad : Am:16", "broken 3 pad : C:8"});
    const std::vector<int> bass = Strikes(song, 0);
    const std::vector<int> arp = Strikes(song, 1);
    const std::vector<int> broken = Strikes(song, 2);
    for (int row = 1; row < 16; ++row) {
        EXPECT_EQ(bass[static_cast<std::size_t>(row)], 0) << row;
        EXPECT_EQ(arp[static_cast<std::size_t>(row)], 0) << row;
    }
    // Row 5 on the second channel, well inside the held chord. Effect 0 is the arpeggio and
    // differs from -1, which marks an empty effect. Its parameter 0x37 adds 3 and 7 semitones to
    // the root, the minor third and fifth of Am, and it must stand in each row because an arpeggio
    // sounds only in rows that carry it.
    const Cell& held = song.patterns[0].cells[static_cast<std::size_t>(5 * 4 + 1)];
    EXPECT_EQ(held.effect, 0);
    EXPECT_EQ(held.param, 0x37) << "the arpeggio runs on while the chord holds";
    for (int row = 0; row < 8; ++row) EXPECT_NE(broken[static_cast<std::size_t>(row)], 0) << row;
}

TEST(SongReader, EffectsRunRowAfterRowOverTheNotes) {
    const Song song = Read({"seq 1 pad : C-4:8", "effects 1 at=2 len=5 : F07 ... F05"});
    const std::vector<Cell>& cells = song.patterns[0].cells;
    // The list has three entries and starts at row 2 for five rows, so it wraps: F07, nothing,
    // F05, then F07 and nothing again on rows 5 and 6. Row 7 lies outside the range. F is effect
    // 15, and -1 means no effect, so "..." leaves a row as it was.
    const int expected[8][2] = {{-1, 0}, {-1, 0}, {15, 7}, {-1, 0}, {15, 5}, {15, 7}, {-1, 0}, {-1, 0}};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(cells[static_cast<std::size_t>(row * 4)].effect, expected[row][0]) << row;
        EXPECT_EQ(cells[static_cast<std::size_t>(row * 4)].param, expected[row][1]) << row;
    }
    EXPECT_EQ(cells[0].note, 49) << "the notes stay";
}

TEST(SongReader, VibratoStartsAQuarterIntoAHeldNoteAtASingersSpeedForTheTempo) {
    struct Case {
        const char* tempo;
        const char* notes;
        int starts;  // the row the vibrato starts on
        int param;   // about 5.5 swings a second at depth 2: speed 8 at 128 BPM, 14 at 78
        int slide;   // the volume slide held before and under it, or 0
    };
    // The parameter holds the speed in its high digit and the depth in its low one: 0x82 is speed
    // 8, 0xE2 is speed 14, both at depth 2. Vibrato advances once a tick and a slower tempo has
    // fewer ticks a second, so it needs the higher speed to swing as often. A note of 16 rows
    // starts at row 4 and one of 12 at row 3, but one of 4 rows waits until row 2, not row 1.
    const Case cases[] = {{"bpm 128", "C-4:16~", 4, 0x82, 0},
                          {"bpm 78", "C-4:16~", 4, 0xE2, 0},
                          {"bpm 128", "C-4:4~", 2, 0x82, 0},
                          {"bpm 128", "C-4:12~>2", 3, 0x82, 2}};
    for (const Case& c : cases) {
        const std::vector<std::string> lines = {"title T",      "channels 2",
                                                c.tempo,        "instrument s type=sine",
                                                "pattern p 16", std::string("seq 1 s : ") + c.notes,
                                                "end",          "order p"};
        const Song song = ReadSong(lines, Limits{});
        const std::vector<Cell>& cells = song.patterns[0].cells;
        for (int row = 1; row < 16; ++row) {
            const Cell& cell = cells[static_cast<std::size_t>(row * 2)];
            const std::string what = std::string(c.tempo) + " " + c.notes + " row " + std::to_string(row);
            // The first later cell with a note is the key-off that ends the sound, for instance
            // row 4 after C-4:4, and the expectations hold only while the note is held.
            if (cell.note != 0) break;
            if (row < c.starts) {
                EXPECT_EQ(cell.effect, c.slide > 0 ? VolumeSlideEffect : -1) << what;
            } else if (row == c.starts) {
                EXPECT_EQ(cell.effect, VibratoEffect) << what;
                EXPECT_EQ(cell.param, c.param) << what;
            } else {
                // A cell has room for one effect. The row where vibrato starts is given to the
                // vibrato effect, which sets speed and depth; later rows of a sliding note use the
                // combined effect, which carries on that vibrato and spends its parameter on the
                // slide.
                EXPECT_EQ(cell.effect, c.slide > 0 ? VibratoVolumeSlideEffect : VibratoEffect) << what;
            }
        }
    }
}

TEST(SongReader, VolumesReadInOneBaseOnInstrumentsAndInPatterns) {
    const Song song = Read({"seq 1 pad vol=20 : C-4 D-4v30"}, "type=sine vol=20 pan=C0");
    EXPECT_EQ(song.instruments[0].volume, 0x20);
    EXPECT_EQ(song.instruments[0].panning, 0xC0);
    EXPECT_EQ(song.patterns[0].cells[0].volume, 0x20);
    // Index 4 is row 1 of the first channel, since the song has four channels. The v30 on the note
    // overrides the vol=20 of its line.
    EXPECT_EQ(song.patterns[0].cells[4].volume, 0x30);
}

TEST(SongReader, ContinuedLinesAndCommentsReadAsOne) {
    const Song song = ReadSong({"title T # the title", "channels 2", "instrument s type=sine", "phrase a : C-4 \\",
                                "  D#4 # sharp", "pattern p 4", "seq 1 s : *a", "end", "order p"},
                               Limits{});
    EXPECT_EQ(song.title, "T");
    // The "#" inside D#4 must survive while the one before "sharp" starts a comment. C-4 is 49 and
    // D#4 three semitones higher, 52. Each note lasts one row, so the key-off lands on row 2 and
    // row 3 stays empty.
    EXPECT_EQ(Strikes(song, 0), (std::vector<int>{49, 52, KeyOff, 0})) << "the line's last note ends with its length";
}

// The highest harmonic with any weight in one cycle of a looped sample.
int HighestHarmonic(const XmSample& sample) {
    const std::size_t period = sample.loopLength;
    int highest = 0;
    // Correlates the loop with a cosine and a sine at each whole number of cycles. The numbers are
    // harmonics of the note only if the loop is exactly one cycle long; with two cycles in the
    // loop, each would count double.
    for (std::size_t h = 1; h < period / 2; ++h) {
        double re = 0;
        double im = 0;
        for (std::size_t t = 0; t < period; ++t) {
            const double phase = 2 * 3.14159265358979323846 * static_cast<double>(h * t) / static_cast<double>(period);
            re += sample.data[t] * std::cos(phase);
            im += sample.data[t] * std::sin(phase);
        }
        // The weight is half the harmonic's amplitude in sample units. Rounding to whole sample
        // values leaves a trace in every harmonic, so a small floor is needed; the saw's real
        // harmonics at 16-bit full scale lie far above it.
        if (std::hypot(re, im) / static_cast<double>(period) > 2.0) highest = static_cast<int>(h);
    }
    return highest;
}

TEST(ModuleFile, ZonesAreAnOctaveApartAndKeepUnder20kHz) {
    const std::vector<std::uint8_t> bytes =
        BuildModule({"title T", "channels 2", "instrument lead type=saw rate=44100 base=C-4 zones=3 top=C-7",
                     "pattern p 4", "end", "order p"},
                    Limits{});
    const XmModule module = ReadXm(bytes);
    const XmInstrument& lead = module.instruments.at(0);
    ASSERT_EQ(lead.samples.size(), 3u);
    // The keymap counts C-4 as 48, one less than the note byte 49 in a cell. Notes 48 to 59 use
    // zone 0, 60 to 71 zone 1 and 72 upward zone 2; the clamp gives lower notes to the first zone
    // and C-7, where the division yields 3, to the last.
    for (int note = 0; note < 96; ++note) {
        EXPECT_EQ(lead.keymap[static_cast<std::size_t>(note)], std::clamp((note - 48) / 12, 0, 2)) << NoteName(note);
    }
    // Each zone's top note: B-4, B-5, and C-7 for the last.
    const double tops[3] = {493.88, 987.77, 2093.0};
    for (std::size_t k = 0; k < 3; ++k) {
        const int highest = HighestHarmonic(lead.samples[k]);
        // The two checks together pin the count. Zone 0 must reach harmonic 40 (19,755 Hz) and
        // stop before 41 (20,249 Hz); zone 1 ends at 20 and zone 2 at 9. The top note of a zone
        // decides, because it is where the harmonics lie highest.
        EXPECT_LE(highest * tops[k], 20000.0) << "zone " << k;
        EXPECT_GT((highest + 1) * tops[k], 20000.0) << "zone " << k << " keeps every harmonic it may";
    }
}

TEST(ModuleFile, ReadsBackWhatTheBuilderWrote) {
    const std::vector<std::string> lines = {"title Round Trip",
                                            "channels 2",
                                            "speed 5",
                                            "bpm 140",
                                            "instrument s type=saw rate=22050 base=C-4 vol=30 pan=40",
                                            "instrument k type=kick len=0.05 bits=8",
                                            "key k k C-4 20",
                                            "pattern p 8",
                                            "seq 1 s pan=90 : C-4 r E-4!C10",
                                            "beat 2 : k...k...",
                                            "end",
                                            "pattern q 4",
                                            "end",
                                            "order p q p",
                                            "restart 1"};
    const std::vector<std::uint8_t> bytes = BuildModule(lines, Limits{});
    const XmModule module = ReadXm(bytes);
    EXPECT_EQ(module.title, "Round Trip");
    EXPECT_EQ(module.order, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(module.restart, 1);
    EXPECT_EQ(module.speed, 5);
    EXPECT_EQ(module.bpm, 140);
    EXPECT_TRUE(module.linearFrequencies);
    ASSERT_EQ(module.patterns.size(), 2u);
    // Cells in the file refer to instruments from 1, with 0 for none, while the instruments vector
    // counts from 0, so instrument 1 here is instruments[0] below.
    const Cell& c = module.patterns[0].cells[0];
    EXPECT_EQ(c.note, 49);
    EXPECT_EQ(c.instrument, 1);
    EXPECT_EQ(c.effect, 8);
    EXPECT_EQ(c.param, 0x90) << "the line's panning comes with each note";
    EXPECT_EQ(module.patterns[0].cells[2].note, KeyOff);
    // Index 4 is row 2 on the first channel. The note's own effect C10 takes the one effect place
    // in the cell, so the line's panning gives way to it there.
    EXPECT_EQ(module.patterns[0].cells[4].effect, 12);
    EXPECT_EQ(module.patterns[0].cells[4].param, 0x10);
    // With two channels, index 9 is row 4 of the second channel, the second k of the beat. Its
    // volume 20 was set on the drum key's line.
    EXPECT_EQ(module.patterns[0].cells[9].volume, 0x20);
    ASSERT_EQ(module.instruments.size(), 2u);
    const XmSample& saw = module.instruments[0].samples.at(0);
    EXPECT_TRUE(saw.sixteenBit);
    EXPECT_EQ(saw.volume, 0x30);
    EXPECT_EQ(saw.panning, 0x40);
    EXPECT_EQ(saw.loopType, 1);
    EXPECT_EQ(saw.loopLength, saw.data.size());
    const XmSample& kick = module.instruments[1].samples.at(0);
    EXPECT_FALSE(kick.sixteenBit);
    // 0.05 s at 44.1 kHz is 2205 samples. With bits=8 the largest value a positive sample can hold
    // is 127, hence the full-scale peak expected below.
    EXPECT_EQ(kick.data.size(), 2205u);
    int peak = 0;
    for (int v : kick.data) peak = std::max(peak, std::abs(v));
    EXPECT_EQ(peak, 127) << "samples are made to full scale";
}

TEST(ModuleFile, AModuleFromElsewhereIsCheckedWhereItLiesBeforeItIsTaken) {
    const std::vector<std::uint8_t> good = BuildModule(
        {"title T", "channels 2", "instrument s type=sine", "pattern p 4", "seq 1 s : C-4", "end", "order p"},
        Limits{});
    // The unaltered module has to pass first. Otherwise the cases below, each a copy with one
    // thing changed, could be refused for a reason they share.
    EXPECT_NO_THROW(CheckModule(good, Limits{}));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<std::uint8_t> version = good;
    // The version is a two-byte number stored low byte first, so changing its low byte from 4 to 3
    // turns 1.04 into what the message calls 1.3.
    version[58] = 0x03;
    std::vector<std::uint8_t> signature = good;
    signature[0] = 'e';
    // A header field set to a value no player takes.
    auto with = [&](std::size_t at, int low, int high) {
        // Each call starts from a fresh copy, so faults do not add up between cases. Header fields
        // are 16 bits with the low byte first: (32, 0) gives 32 and (0, 1) gives 256.
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = static_cast<std::uint8_t>(low);
        bytes[at + 1] = static_cast<std::uint8_t>(high);
        return bytes;
    };
    // The one sample's header lies just before its data, which ends the file.
    const std::size_t sampleBytes = 2 * ReadXm(good).instruments.at(0).samples.at(0).data.size();
    // A sample header in an XM file is 40 bytes, and the data is two bytes a sample. Counting back
    // from the end works because this song has a single instrument with a single sample; adding
    // another would move the header.
    const std::size_t sampleHeader = good.size() - sampleBytes - 40;
    std::vector<std::uint8_t> huge = with(sampleHeader, 0xFF, 0xFF);
    // The header begins with the sample's length in four bytes. All four set to FF give
    // 4294967295, a size that could wrap round in 32-bit arithmetic when added to an offset.
    huge[sampleHeader + 2] = huge[sampleHeader + 3] = 0xFF;
    // Kept in a named string because the case table holds a bare pointer to its text, which must
    // stay valid until the loop has finished.
    const std::string hugeAt = "at byte " + std::to_string(sampleHeader) + ": instrument 1's sample 1 claims " +
                               "4294967295 bytes, more than the file holds";
    const Case cases[] = {
        {"empty", {}, "at byte 0: the header runs past the end of the file"},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 10),
         "instrument 1's sample 1 claims 338 bytes, more than the file holds after its headers"},
        {"old version", version, "at byte 58: format version 1.3; save the module as XM 1.04"},
        {"not a module", signature, "not an XM module"},
        {"order beyond the patterns", with(80, 7, 0), "at byte 80: the order list plays pattern 7 of 1"},
        {"no channels", with(68, 0, 0), "at byte 68: 0 channels"},
        {"restart past a byte", with(66, 0, 1), "at byte 66: a restart position of 256"},
        {"speed of 32", with(76, 32, 0), "at byte 76: a speed of 32 ticks a row; players take 1 to 31"},
        {"tempo of 0", with(78, 0, 0), "at byte 78: a tempo of 0 BPM; players take 32 to 255"},
        {"tempo of 256", with(78, 0, 1), "at byte 78: a tempo of 256 BPM"},
        {"sample of four gigabytes", huge, hugeAt.c_str()},
    };
    for (const Case& c : cases) {
        try {
            CheckModule(c.bytes, Limits{});
            // Reached when the check returns normally. Without it, a damaged module that was
            // accepted would pass unnoticed, since the expectation on the message sits in the
            // catch block.
            ADD_FAILURE() << c.name << ": taken";
        } catch (const SongError& error) {
            EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.message;
        }
    }
    Limits small;
    // Modules from elsewhere have their own size limit, apart from moduleBytes. The good module is
    // well over 100 bytes, its sample data alone being 338, so the same bytes accepted above are
    // now refused.
    small.trackerModuleBytes = 100;
    EXPECT_THROW(CheckModule(good, small), SongError);
}

}  // namespace
