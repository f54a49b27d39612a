// The musicians' README lists every instrument parameter the reader takes, with its unit, default and range
// exactly as the reader's table has them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "instrument_params.h"
#include "text.h"
#include "xmc.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, so callers must check
// for that themselves.
std::string ReadReadme() {
    std::ifstream in(std::string(VORNALIS_SOURCE_DIR) + "/assets/music/README.md");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Default stream formatting drops trailing zeros and keeps six significant digits: 64.0 gives "64"
// and 0.25 gives "0.25".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Takes 0..255 only, since a larger or negative value would index outside Digits. 64 gives 64 / 16
// = 4 and 64 % 16 = 0, so "40".
std::string Hex(double value) {
    static const char Digits[] = "0123456789ABCDEF";
    const int v = static_cast<int>(value);
    return std::string{Digits[v / 16], Digits[v % 16]};
}

// The three group names need an exact match, word order and spacing included. Any other list is
// spelt out, each word in backquotes.
std::string Types(const std::string& types) {
    if (types == "pulse saw square triangle sine organ pad fm pluck kick snare hat noise") return "all";
    if (types == "pulse saw square triangle sine organ pad fm pluck") return "pitched";
    if (types == "kick snare hat noise") return "drums";
    std::istringstream words(types);
    std::string list;
    for (std::string word; words >> word;) list += (list.empty() ? "" : " ") + ("`" + word + "`");
    return list;
}

std::string Range(const ParamDef& def) {
    switch (def.kind) {
        case ParamKind::Number:
        case ParamKind::Integer: return Number(def.lo) + ".." + Number(def.hi);
        case ParamKind::Hex: return Hex(def.lo) + ".." + Hex(def.hi);
        case ParamKind::Note: return "C-0..B-7";
        case ParamKind::Choice: {
            std::string choices = def.choices;
            // Each pass replaces the first bar left, so "lp|bp|hp" ends as "lp, bp, hp". The
            // replacement holds no bar, so the loop ends.
            for (std::size_t at; (at = choices.find('|')) != std::string::npos;) choices.replace(at, 1, ", ");
            return choices;
        }
        case ParamKind::List: return "each " + Number(def.lo) + ".." + Number(def.hi);
        case ParamKind::Text: return "";
    }
    return "";
}

// The row of the README's parameter table that tells what the reader's table says.
std::string Row(const ParamDef& def) {
    // A parameter without a default gets an empty cell, not a pair of empty backquotes.
    const std::string fallback = def.fallback[0] != '\0' ? std::string("`") + def.fallback + "`" : "";
    return "| `" + std::string(def.key) + "` | " + Types(def.types) + " | " + def.unit + " | " + fallback + " | " +
           Range(def) + " | " + def.meaning + " |";
}

TEST(MusicReadme, ListsEveryInstrumentParameterAsTheReaderTakesIt) {
    const std::string readme = ReadReadme();
    ASSERT_FALSE(readme.empty());
    for (int i = 0; i < ParamCount; ++i) {
        const std::string row = Row(ParamTable[i]);
        // The newline ties the match to the end of the README's line, so a row with text after its
        // last bar does not count.
        EXPECT_NE(readme.find(row + "\n"), std::string::npos) << "missing or different:\n" << row;
    }
}

// Each worked example, its indented blocks joined, builds as a song of its own.
TEST(MusicReadme, WorkedExamplesBuild) {
    const std::vector<std::string> lines = SplitLines(ReadReadme());
    std::vector<std::vector<std::string>> examples;
    bool inExamples = false;
    for (const std::string& line : lines) {
        // A "### " heading does not match this prefix, so the examples' own headings leave the
        // flag as it is.
        if (line.rfind("## ", 0) == 0) inExamples = line == "## Three worked examples";
        if (!inExamples) continue;
        if (line.rfind("### ", 0) == 0) examples.push_back({"title Example", "channels 16"});
        if (!examples.empty() && line.rfind("    ", 0) == 0) examples.back().push_back(line);
    }
    // Without this count a renamed section heading would leave no examples, and the test would
    // pass having built nothing.
    ASSERT_EQ(examples.size(), 3u);
    for (std::vector<std::string>& example : examples) {
        for (const std::string& line : example)
            if (line.rfind("    pattern ", 0) == 0) example.push_back("order " + SplitWords(line)[1]);
        try {
            EXPECT_FALSE(BuildModule(example, Limits{}).empty());
        } catch (const SongError& error) {
            ADD_FAILURE() << "example line " << error.line << ": " << error.message;
        }
    }
}

}  // namespace
