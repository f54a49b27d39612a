// Names the ledger reads: a group or title that looks like a misspelling of another is named with it, a
// no-break space never makes a second group, and an unknown kind is named with the kinds the rules give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger.h"
#include "near_names.h"

namespace {

const std::vector<std::string> RulesLines = {"# kinds", "points demo 20 Demo", "points intro 12 Intro (up to 64k)",
                                             "points graphics 8 Graphics | a graphics collection, graphics collections",
                                             "reject late Too late."};

struct Read {
    Diagnostics diagnostics;
    Ledger ledger;
};

// Parses the rules first, because the ledger's kinds and reject reasons are looked up in them,
// then the ledger, then compares its names. The three steps add to one diagnostics list, so an
// empty list means that none of them had anything to say.
Read ReadLedger(const std::vector<std::string>& lines) {
    Read read;
    const Rules rules = ParseRules("rules.txt", RulesLines, read.diagnostics);
    read.ledger = ParseLedger("ledger.txt", lines, rules, read.diagnostics);
    CheckLedgerNames("ledger.txt", read.ledger, read.diagnostics);
    return read;
}

std::vector<std::string> Messages(const Diagnostics& diagnostics) {
    std::vector<std::string> messages;
    for (const Diagnostic& d : diagnostics.entries) messages.push_back(FormatDiagnostic(d));
    return messages;
}

TEST(Names, AGroupNearAnEarlierOneIsNamedWithIt) {
    struct Case {
        const char* group;
        const char* message;  // empty: no warning
    };
    // A swap of neighbours (Dargons) counts as one letter, and so does a lost space
    // (ChalkDragons), while a doubled space is a difference of spacing only. 'Chalk Drgon' lacks
    // the 'a' and the 's', hence two letters. A number added at the end draws no warning.
    const Case cases[] = {
        {"Chalk Dragon", "group 'Chalk Dragon' differs from 'Chalk Dragons' (line 1) by one letter"},
        {"Chalk Dargons", "group 'Chalk Dargons' differs from 'Chalk Dragons' (line 1) by one letter"},
        {"Chalk Dragoons", "group 'Chalk Dragoons' differs from 'Chalk Dragons' (line 1) by one letter"},
        {"Chalk Drgon", "group 'Chalk Drgon' differs from 'Chalk Dragons' (line 1) by two letters"},
        {"chalk dragons", "group 'chalk dragons' differs from 'Chalk Dragons' (line 1) only in letter case"},
        {"Chalk  Dragons", "group 'Chalk  Dragons' differs from 'Chalk Dragons' (line 1) only in its spacing"},
        {"ChalkDragons", "group 'ChalkDragons' differs from 'Chalk Dragons' (line 1) by one letter"},
        {"chalk  dragons",
         "group 'chalk  dragons' differs from 'Chalk Dragons' (line 1) only in letter case and spacing"},
        {"Chalk Wyverns", ""},
        {"Chalk Dragons 2", ""},
        {"Gloam", ""},
    };
    for (const Case& c : cases) {
        const Read read = ReadLedger({"2026-11-01 | Chalk Dragons | demo | One", "2026-12-01 | Gloom | demo | Two",
                                      "2026-12-02 | " + std::string(c.group) + " | demo | Three"});
        std::vector<std::string> expected;
        if (*c.message != '\0')
            expected.push_back("ledger.txt:3: warning: " + std::string(c.message) + ": did you mean 'Chalk Dragons'? " +
                               "If it is another group, say so with '| new group' at the end of its line");
        if (std::string(c.group) == "Gloam")
            expected.push_back(
                "ledger.txt:3: warning: group 'Gloam' differs from 'Gloom' (line 2) by one letter: did "
                "you mean 'Gloom'? If it is another group, say so with '| new group' at the end of its "
                "line");
        // Comparing the whole list also catches a surplus warning, such as one about both earlier
        // groups.
        EXPECT_EQ(Messages(read.diagnostics), expected) << c.group;
    }
}

TEST(Names, TheLaterNameIsTheOneNamedAndANewGroupCanSaySo) {
    // The ledger's order is not the order of days: the misspelling is the name that came later.
    const Read read = ReadLedger({"2026-12-05 | Copper Gul | demo | Late", "2026-03-01 | Copper Gull | demo | Early"});
    // An assertion that ends the test, since the next line reads entries[0].
    ASSERT_EQ(read.diagnostics.entries.size(), 1u);
    EXPECT_EQ(read.diagnostics.entries[0].line, 1);
    const Read vouched =
        ReadLedger({"2026-03-01 | Copper Gull | demo | Early", "2026-12-05 | Copper Gul | demo | Late | new group",
                    "2026-12-06 | Copper Gul | demo | Much Later"});
    // The message after << is evaluated only when the expectation fails, and then the list has an
    // entry, so indexing [0] is sound. The other expectations of an empty list rely on the same
    // thing.
    EXPECT_TRUE(vouched.diagnostics.entries.empty()) << Messages(vouched.diagnostics)[0];
    ASSERT_EQ(vouched.ledger.releases.size(), 3u);
    EXPECT_TRUE(vouched.ledger.releases[1].newGroup);
    // The optional fields can stand together on a line: a rejection and the mark for a new group
    // are both read.
    const Read both = ReadLedger({"2026-03-01 | Copper Gull | demo | Early",
                                  "2026-12-05 | Copper Gul | demo | Late | rejected: late | new group"});
    EXPECT_TRUE(both.diagnostics.entries.empty()) << Messages(both.diagnostics)[0];
    // The release keeps the reason's key from the rules' 'reject' line, not its text "Too late.".
    EXPECT_EQ(both.ledger.releases[1].rejected, "late");
}

TEST(Names, ATitleNearAnotherOfItsGroupIsNamedButVersionsAreNot) {
    const Read read = ReadLedger({
        "2026-01-01 | Orca | demo | Chalk Never Dies",
        "2026-02-01 | Orca | demo | Chalk Never Die",  // a letter short
        "2026-03-01 | Orca | demo | Tundra Atlas 4",   // versions in digits and Roman numerals are a series
        "2026-04-01 | Orca | demo | Tundra Atlas 5",
        "2026-05-01 | Orca | demo | Sequel II",
        "2026-06-01 | Orca | demo | Sequel IV",
        "2026-07-01 | Reef | demo | Chalk Never Di",  // another group's title is its own
        "2026-08-01 | Orca | demo | Owlets",
        "2026-09-01 | Orca | demo | Owlet | new title",
    });
    EXPECT_EQ(
        Messages(read.diagnostics),
        std::vector<std::string>{"ledger.txt:2: warning: title 'Chalk Never Die' differs from 'Chalk Never Dies' "
                                 "(line 1), also by Orca, by one letter: did you mean 'Chalk Never Dies'? If it is "
                                 "another title, say so with '| new title' at the end of its line"});
}

TEST(Names, ANoBreakSpaceInANameIsAPlainOneAndMakesNoSecondGroup) {
    // C2 A0 is the no-break space in UTF-8. A hex escape runs on through any hex digits after it,
    // so the letter that follows \xA0 in the literal must not be one of A to F; M and T end it.
    const Read read = ReadLedger(
        {"2026-11-01 | Cobalt Meridian | demo | One", "2026-12-01 | Cobalt\xC2\xA0Meridian | demo | Two\xC2\xA0Tides"});
    // The names are quoted with the plain space already in place, and the group's warning comes
    // before the title's.
    EXPECT_EQ(Messages(read.diagnostics),
              (std::vector<std::string>{
                  "ledger.txt:2: warning: the group 'Cobalt Meridian' holds a no-break space, read as a plain one",
                  "ledger.txt:2: warning: the title 'Two Tides' holds a no-break space, read as a plain one"}));
    EXPECT_EQ(read.ledger.releases[1].group, "Cobalt Meridian");
    EXPECT_EQ(read.ledger.releases[1].title, "Two Tides");
    Diagnostics d;
    // ReadLedger keeps its rules to itself, so the ranking needs them parsed again from the same
    // lines.
    const Rules rules = ParseRules("rules.txt", RulesLines, d);
    // A copy, because the ledger that was read is const and its issue month has to be set for the
    // ranking.
    Ledger ledger = read.ledger;
    ledger.issueMonth = MonthIndex(2026, 12);
    // Both releases fall within the period up to December 2026. Had the no-break space survived,
    // the two spellings would rank as two groups and give two rows.
    EXPECT_EQ(RankPeriod(ledger, rules, Period::AllTime, ledger.issueMonth).size(), 1u) << "one group, one row";
}

TEST(Names, AnUnknownKindListsTheKindsAndTheRulesLinesTheyComeFrom) {
    // Neither line gives a release, so a third error follows about the empty ledger; it belongs to
    // no line and is printed without a number. 'grafics' is close enough to 'graphics' for a
    // suggestion, 'music' is near none of the kinds.
    const Read read = ReadLedger({"2026-12-01 | Orca | grafics | One", "2026-12-02 | Orca | music | Two"});
    EXPECT_EQ(Messages(read.diagnostics),
              (std::vector<std::string>{
                  "ledger.txt:1: unknown kind of release 'grafics' (did you mean 'graphics'?); the kinds are demo, "
                  "intro and graphics, the 'points' lines of rules.txt:2-4",
                  "ledger.txt:2: unknown kind of release 'music'; the kinds are demo, intro and graphics, the 'points' "
                  "lines of rules.txt:2-4",
                  "ledger.txt: the ledger holds no release"}));
}

TEST(Names, AKindsWordsAreGivenOrComeFromItsLabel) {
    Diagnostics d;
    const Rules rules = ParseRules("rules.txt", RulesLines, d);
    ASSERT_TRUE(d.entries.empty());
    ASSERT_EQ(rules.kinds.size(), 3u);
    // With no words given, the forms are made from the label: 'Demo' gives 'a demo' and 'demos'.
    // 'Intro (up to 64k)' first loses its brackets, and its vowel makes the article 'an'.
    EXPECT_EQ(rules.kinds[0].one, "a demo");
    EXPECT_EQ(rules.kinds[0].many, "demos");
    EXPECT_EQ(rules.kinds[1].one, "an intro") << "the label without its brackets";
    EXPECT_EQ(rules.kinds[1].brief, "intro");
    EXPECT_EQ(rules.kinds[2].one, "a graphics collection");
    EXPECT_EQ(rules.kinds[2].many, "graphics collections");
    // The brief form is the singular without its article, here from the given words 'a graphics
    // collection'.
    EXPECT_EQ(rules.kinds[2].brief, "graphics collection");
    EXPECT_EQ(rules.kinds[2].label, "Graphics") << "the words are no part of the label";
    // In turn: nothing after the bar, a singular without a plural, an empty plural, and four words
    // where at most three are taken. One message describing the whole form answers each of them.
    for (const char* bad : {"points tool 6 Tool |", "points tool 6 Tool | a tool", "points tool 6 Tool | a tool,",
                            "points tool 6 Tool | a, b, c, d"}) {
        // A new list for each bad line, so that entries[0] is that line's own message.
        Diagnostics refused;
        ParseRules("rules.txt", {bad}, refused);
        ASSERT_FALSE(refused.entries.empty()) << bad;
        EXPECT_EQ(refused.entries[0].message,
                  "expected 'points KIND POINTS Label', optionally '| a word, words' or '| a word, words, word'")
            << bad;
    }
}

TEST(Names, DidYouMeanNamesTheNearestKnownName) {
    // 'Chalk Dragons' is one letter away and 'Chalk Dragoons' two, so the nearer one wins whatever
    // follows it in the list.
    EXPECT_EQ(DidYouMean("Chalk Dragon", {"Cobalt Meridian", "Chalk Dragons", "Chalk Dragoons"}),
              "; did you mean 'Chalk Dragons'?");
    // With no name near enough the result is empty, so a caller can append it to a message as it
    // is; a hit brings its own '; ' in front.
    EXPECT_EQ(DidYouMean("Zephyr", {"Cobalt Meridian", "Chalk Dragons"}), "");
    EXPECT_EQ(Nearest("cobalt meridian", {"Cobalt Meridian"}), "Cobalt Meridian");
}

}  // namespace
