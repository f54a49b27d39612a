// Reading a song's text: lines, words, numbers, notes, effects and chord names. Every reader fails with the
// line it was given, so each message reaches the editor as file:line.
#pragma once

#include <string>
#include <vector>

struct SongError {
    int line;
    std::string message;
};

[[noreturn]] void Fail(int line, const std::string& message);

// The lines of a file, without their line ends (LF or CR LF).
std::vector<std::string> SplitLines(const std::string& bytes);
std::vector<std::string> SplitWords(const std::string& text);
std::vector<std::string> SplitOn(const std::string& text, char separator);
std::string Trim(const std::string& text);
// '#' also spells sharps (C#4, F#m), so only a '#' that starts a word opens a comment.
std::string StripComment(const std::string& line);
bool IsHexText(const std::string& text);
// Printable ASCII only: what every tracker shows as it is.
bool IsPlainText(const std::string& text);

// Each parser names `what` in its message and checks the inclusive range.
int ParseInt(const std::string& text, int lo, int hi, int line, const std::string& what);
int ParseHex(const std::string& text, int lo, int hi, int line, const std::string& what);
double ParseNumber(const std::string& text, double lo, double hi, int line, const std::string& what);

// Notes count from C-0 = 0 to B-7 = 95; the XM note byte is one more. Written C-4, C#4, Db4 or C4.
bool TryParseNote(const std::string& text, int& note);
int ParseNote(const std::string& text, int line);
std::string NoteName(int note);

// A three-character FastTracker 2 effect: letter or digit, two hex digits.
bool TryParseEffect(const std::string& text, int& effect, int& param);

struct Chord {
    int root = 0;
    int bass = 0;
    std::vector<int> intervals;  // semitones above the root, rising
};

// Root, optional # or b, quality, optional /BASS: Am7, F#m, Cmaj9/E.
bool TryParseChord(const std::string& text, Chord& chord);
