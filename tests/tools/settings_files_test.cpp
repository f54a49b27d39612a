// Every settings file of the issue is read one way: blank lines and # comments, indented or not, are
// nothing, and any other line is a setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "gfx/layout.h"
#include "issue.h"
#include "ledger.h"
#include "names.h"

namespace {

// Holds five parsers to one treatment of blank and comment lines by flattening what they read into
// text and comparing it. A table pairs a good sample of each file with a reader of one shared
// signature, and both tests loop over that table. The first test reads a sample as it stands, then
// again with blank and comment lines threaded through it, and expects the same text; the second
// threads in an unmarked line and expects an error. These rule lines are used twice, as the sample
// for rules.txt and as the rules ReadLedger parses its ledger against.
const std::vector<std::string> RulesLines = {"points demo 20 Demo", "points tool 6 Tool", "reject late Too late.",
                                             "listing 1 One point.", "listing 0 Printed only."};

// Each file as its parser reads it, written out to compare.
std::string ReadRules(const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    const Rules rules = ParseRules("rules.txt", lines, diagnostics);
    std::string read;
    for (const ReleaseKind& kind : rules.kinds)
        read += kind.kind + " " + std::to_string(kind.points) + " " + kind.label + "; ";
    for (const auto& [id, reason] : rules.rejectReasons) read += id + " " + reason + "; ";
    // Kinds and reasons end with a separator while the listing texts begin with one, so the number
    // between them stands apart from both.
    read += std::to_string(rules.listingMinimumPoints);
    for (const std::string& text : rules.listingTexts) read += "; " + text;
    return read;
}

std::string ReadLedger(const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    // The rules get a Diagnostics of their own, so the caller's list holds just what the ledger's
    // lines gave rise to.
    Diagnostics rulesDiagnostics;
    const Rules rules = ParseRules("rules.txt", RulesLines, rulesDiagnostics);
    std::string read;
    // The loop runs over a member of the returned temporary, which keeps the whole temporary alive
    // until the loop ends.
    for (const Release& r : ParseLedger("ledger.txt", lines, rules, diagnostics).releases)
        read += DayName(DayNumber(r.year, r.month, r.day)) + " " + r.group + " " + r.kind + " " + r.title + " " +
                r.rejected + " " + std::to_string(r.points) + "; ";
    return read;
}

std::string ReadIssue(const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    const IssueSettings issue = ParseIssueFile("issue.txt", lines, diagnostics);
    // Whether futureDatesLine is zero goes into the text, not its value: a line number would move
    // when comments are threaded in, and equal settings would then compare as different.
    return MonthName(issue.month) + ", number " + std::to_string(issue.number) +
           (issue.futureDatesLine != 0 ? ", future dates allowed" : "");
}

std::string ReadTunes(const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    std::string read;
    for (const Tune& tune : ParseTunes("tunes.txt", lines, diagnostics))
        read += tune.title + " by " + tune.composer + "; ";
    return read;
}

std::string ReadPageNames(const std::vector<std::string>& lines, Diagnostics& diagnostics) {
    std::string read;
    for (const std::string& name : ParsePageNames("page-names.txt", lines, diagnostics)) read += name + "; ";
    return read;
}

// Lines "1 | Tune 1 | Composer 1" ... for count slots, one numbered field for each word of fields.
std::vector<std::string> Numbered(int count, const std::vector<std::string>& fields) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) {
        std::string line = std::to_string(n);
        // The slot's number is repeated in its fields, so entries that were swapped or dropped
        // would change the flattened text.
        for (const std::string& field : fields) line += " | " + field + " " + std::to_string(n);
        lines.push_back(line);
    }
    return lines;
}

struct SettingsFile {
    const char* name;
    std::vector<std::string> lines;  // a good file without blank lines or comments
    std::string (*read)(const std::vector<std::string>& lines, Diagnostics& diagnostics);
};

// A sample must parse without a single diagnostic, warnings included, or the first test stops at
// it. The ledger sample uses the kinds demo and tool and the reason late, so those must stay in
// RulesLines. Tunes and page names are generated from the program's own counts and follow them
// when they change.
const SettingsFile SettingsFileTable[] = {
    {"rules.txt", RulesLines, ReadRules},
    {"ledger.txt",
     {"2026-11-03 | Alpha | demo | First", "2026-12-01 | Beta | tool | Second | rejected: late"},
     ReadLedger},
    {"issue.txt", {"month 2026-12", "number 3", "future-dates allowed"}, ReadIssue},
    {"tunes.txt", Numbered(TuneCount, {"Tune", "Composer"}), ReadTunes},
    {"page-names.txt", Numbered(PageCount, {"Page"}), ReadPageNames},
};

// Formatted text rather than a count, so a failed comparison prints the complaints themselves.
std::vector<std::string> Messages(const Diagnostics& diagnostics) {
    std::vector<std::string> messages;
    for (const Diagnostic& d : diagnostics.entries) messages.push_back(FormatDiagnostic(d));
    return messages;
}

// The file's lines with `extra` before each of them and after the last.
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::vector<std::string>& extra) {
    std::vector<std::string> out = extra;
    for (const std::string& line : lines) {
        out.push_back(line);
        out.insert(out.end(), extra.begin(), extra.end());
    }
    return out;
}

TEST(SettingsFiles, BlankLinesAndCommentsIndentedOrNotAreNothing) {
    // The last entry has field separators after its mark: a parser that split the line before
    // looking for the mark could take the 5 for a slot number.
    const std::vector<std::string> nothing = {"",
                                              "    ",
                                              "# a comment",
                                              "    # an indented comment",
                                              "  #no space after the mark",
                                              "# | 5 | looks like a setting"};
    for (const SettingsFile& file : SettingsFileTable) {
        Diagnostics clean;
        const std::string expected = file.read(file.lines, clean);
        // The message is built only when the check fails, so entries[0] is not touched while the
        // list is empty.
        ASSERT_TRUE(clean.entries.empty()) << file.name << ": " << FormatDiagnostic(clean.entries[0]);
        Diagnostics commented;
        EXPECT_EQ(file.read(Between(file.lines, nothing), commented), expected) << file.name;
        EXPECT_EQ(Messages(commented), std::vector<std::string>{}) << file.name;
    }
}

TEST(SettingsFiles, AnIndentedLineWithoutTheMarkIsASetting) {
    for (const SettingsFile& file : SettingsFileTable) {
        Diagnostics diagnostics;
        file.read(Between(file.lines, {"    an indented line"}), diagnostics);
        EXPECT_TRUE(diagnostics.HasErrors()) << file.name;
        ASSERT_FALSE(diagnostics.entries.empty()) << file.name;
        EXPECT_EQ(diagnostics.entries[0].line, 1) << file.name << ": " << FormatDiagnostic(diagnostics.entries[0]);
    }
}

}  // namespace
