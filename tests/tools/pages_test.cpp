// Page and ticker sources: the errors that stop the build and the warnings that do not, with file:line.
#include "pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/input_file.h"
#include "gfx/layout.h"
#include "issue_markers.h"
#include "names.h"
#include "page_files.h"
#include "pages/markup.h"
#include "ticker_text.h"

namespace {

// The issue most tests compile against: Alpha's one demo of December 2026, worth 20 points, which
// puts Alpha first in the charts. The expected texts further down depend on these values. The
// issue's number is left unset, and problems found while parsing are dropped with the local
// diagnostics.
IssueData SmallIssue() {
    Diagnostics d;
    IssueData issue;
    issue.rules =
        ParseRules("rules.txt", {"points demo 20 Demo", "reject late Too late.", "listing 1 Points needed."}, d);
    // Needs the rules parsed above, since 'demo' and its 20 points come from them. The ledger also
    // gives the issue its month: IssueIn changes nothing else to move it.
    issue.ledger = ParseLedger("ledger.txt", {"2026-12-01 | Alpha | demo | First"}, issue.rules, d);
    // Set directly and not through ParseTunes, so four tunes are enough. '@tune 2' counts from one
    // and finds the second entry here.
    issue.tunes = {{"One", "Ann"}, {"Two", "Bo"}, {"Three", "Cy"}, {"Four", "Di"}};
    return issue;
}

// A compiled page has an unused empty entry at index 0, so page[n] is the page's line n. A marker
// that expands to several lines, or to none, shifts the lines after it away from their source
// lines; diagnostics keep the source's numbers.
struct Outcome {
    std::vector<std::string> page;
    Diagnostics diagnostics;
};

Outcome Compile(const std::vector<std::string>& lines, const IssueData& issue = SmallIssue(), bool draft = false) {
    Outcome outcome;
    // Has to be set before compiling, because the flag decides whether a failed check is entered
    // as an error or as a warning.
    outcome.diagnostics.draft = draft;
    outcome.page = CompilePage("page.txt", lines, issue, outcome.diagnostics);
    return outcome;
}

// Each diagnostic as "LINE: message", or "LINE: warning: message".
std::vector<std::string> Lines(const Diagnostics& diagnostics) {
    std::vector<std::string> lines;
    for (const Diagnostic& d : diagnostics.entries)
        lines.push_back(std::to_string(d.line) + ": " + (d.error ? "" : "warning: ") + d.message);
    return lines;
}

// The count must not be negative: the cast would turn it into an enormous size.
std::vector<std::string> Repeated(const std::string& line, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), line);
}

// Takes the first list by value and extends that copy, so a shared body of lines can go into
// several cases unchanged, and calls can be nested.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The small issue in another month, its ledger's one release in that month.
IssueData IssueIn(int year, int month) {
    Diagnostics d;
    IssueData issue = SmallIssue();
    char release[64];
    // The month is padded to two digits, so May becomes 2026-05-01. The finished line has 33
    // characters, well within the buffer.
    std::snprintf(release, sizeof release, "%04d-%02d-01 | Alpha | demo | First", year, month);
    // Replacing the ledger is enough to move the issue to another month; rules and tunes stay
    // those of the small issue.
    issue.ledger = ParseLedger("ledger.txt", {release}, issue.rules, d);
    return issue;
}

// The longest line that fits a page. One more letter makes it an error, one more space at its end
// only a warning.
const std::string Long80(80, 'x');

TEST(PageSource, ErrorsNameTheLineAndStopTheBuild) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int line;
        const char* message;
    };
    // The bytes E2 82 AC are the euro sign, U+20AC, which code page 437 lacks. A missing <END> is
    // reported at the last line, a second one at its own line.
    const Case cases[] = {
        {"character outside code page 437", {"", "5 \xE2\x82\xAC", "<END>"}, 2, "character U+20AC"},
        {"81 characters", {Long80 + "y", "<END>"}, 1, "line of 81 characters; at most 80 fit"},
        {"no end", {"", "more"}, 2, "the page has no <END> line"},
        {"two ends", {"<END>", "<END>"}, 2, "a second <END>; the first is on line 1"},
        {"unknown marker", {"@weekly-chart", "<END>"}, 1, "unknown table marker '@weekly-chart'"},
        {"group without releases", {"@group-stats Beta", "<END>"}, 1, "group 'Beta' has no release"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Compile(c.lines);
        // Ends the test when there is no error, as front() on an empty list is undefined.
        ASSERT_TRUE(outcome.diagnostics.HasErrors()) << c.name;
        const Diagnostic& first = outcome.diagnostics.entries.front();
        EXPECT_EQ(first.file, "page.txt") << c.name;
        EXPECT_EQ(first.line, c.line) << c.name;
        // A part of the message is enough here; tests that compare Lines() hold the full wording.
        EXPECT_NE(first.message.find(c.message), std::string::npos) << c.name << ": " << first.message;
    }
}

TEST(PageSource, NearMissesWarnAndShowAsText) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Built from the count of rules, so that a new rule changes the expected range and the first
    // number past it together.
    const std::string LastRule = "rules are <H1> to <H" + std::to_string(RuleKindCount) + ">";
    // The rule numbers probe both ends of the range and also a value too large for a 32-bit int,
    // which must get the same range message instead of wrapping round to a valid rule. <H05> has a
    // valid number but not its exact spelling. A line with several faults, like ' </cyan', gets
    // them listed in a single message.
    const Case cases[] = {
        {"<red>",
         "'<red>' has letters in the wrong case and shows as text; tags are whole lines, written exactly: did "
         "you mean <RED>?"},
        {" <RED>", "' <RED>' has spaces around it and shows as text"},
        {"<GREEN> ", "'<GREEN> ' has spaces around it and shows as text"},
        {"<end>",
         "has letters in the wrong case and shows as text; tags are whole lines, written exactly: did you "
         "mean <END>?"},
        {"<H0>", "'<H0>' shows as text; " + LastRule},
        {"<H" + std::to_string(RuleKindCount + 1) + ">", "shows as text; " + LastRule},
        {"<H1000>", "'<H1000>' shows as text; " + LastRule},
        {"<H99999999999>", "shows as text; " + LastRule},
        {"<h5>",
         "has letters in the wrong case and shows as text; tags are whole lines, written exactly: did you mean "
         "<H5>?"},
        {"<H05>",
         "has a number written otherwise and shows as text; tags are whole lines, written exactly: did you "
         "mean <H5>?"},
        {"<RED",
         "'<RED' has no closing '>' and shows as text; tags are whole lines, written exactly: did you mean "
         "<RED>?"},
        {"RED>", "has no opening '<' and shows as text"},
        {"</END>", "'</END>' has a '/' and shows as text; tags are whole lines, written exactly: did you mean <END>?"},
        {"<<RED>>", "'<<RED>>' has its brackets doubled and shows as text"},
        {"<RED>\xC2\xA0",
         "has a no-break space and shows as text; tags are whole lines, written exactly: did you mean "
         "<RED>?"},
        {"\xC2\xA0<BLUE>", "has a no-break space and shows as text"},
        {"<GR EY>", "has spaces inside it and shows as text"},
        {" </cyan", "has spaces around it, a '/', no closing '>' and letters in the wrong case and shows as text"},
        {Long80 + " ", "an 81st character, a space"}};
    for (const Case& c : cases) {
        const Outcome outcome = Compile({"", c.line, "<END>"});
        EXPECT_FALSE(outcome.diagnostics.HasErrors()) << c.line;
        ASSERT_EQ(outcome.diagnostics.entries.size(), 1u) << c.line;
        EXPECT_EQ(outcome.diagnostics.entries[0].line, 2);
        EXPECT_NE(outcome.diagnostics.entries[0].message.find(c.message), std::string::npos)
            << outcome.diagnostics.entries[0].message;
        // The page holds code page 437 bytes, so it is turned back into UTF-8 before it is
        // compared with the source. Even the 81st space is still there.
        EXPECT_EQ(Cp437ToUtf8(outcome.page[2]), c.line) << "shown as text, unchanged";
    }
    // Text that merely begins or ends with a bracket must pass without a word. <H2O> opens like a
    // rule tag but its number runs into a letter, and a tag in the middle of a line is not a whole
    // line.
    for (const char* text : {"<-- back to the start", "<3", "<Hi there>", "a <RED> inside text", "<H2O>", ">>>"}) {
        const Outcome outcome = Compile({"", text, "<END>"});
        EXPECT_TRUE(outcome.diagnostics.entries.empty()) << text << ": " << Lines(outcome.diagnostics)[0];
    }
}

TEST(PageSource, TagsAndTextPassUnwarnedAndFileLinesArePageLines) {
    // <H13> passes only while there are at least 13 rules; with fewer it would be a near miss and
    // warn. The empty line after <END> is there to be dropped.
    const Outcome outcome = Compile({"", "<H1>", "<H13>", "<CYAN>", " Café │ text", "<END>", ""});
    EXPECT_TRUE(outcome.diagnostics.entries.empty());
    const std::vector<std::string> expected = {"", "", "<H1>", "<H13>", "<CYAN>", " Caf\x82 \xB3 text", "<END>"};
    EXPECT_EQ(outcome.page, expected);
}

TEST(PageSource, MarkersExpandToGeneratedLines) {
    const Outcome outcome = Compile({"@tune 2", "@point-rules", "@group-stats Alpha", "<END>"});
    ASSERT_FALSE(outcome.diagnostics.HasErrors());
    EXPECT_EQ(outcome.page[1], " Tune 2: \"Two\" by Bo");
    // A find result of 0 means that the line begins with this text; how far the dots run is left
    // open.
    EXPECT_EQ(outcome.page[2].find("  Demo ...."), 0u);
    EXPECT_NE(outcome.page[4].find("First"), std::string::npos);
    EXPECT_EQ(outcome.page.back(), "<END>");
}

TEST(PageSource, TheLedgersTablesExpandAndAnUnknownGroupIsNamedWithTheNearOne) {
    const Outcome outcome =
        Compile({"", "@group-ledger Alpha", "@ledger-numbers", "@month-releases", "@month-numbers", "<END>"});
    ASSERT_TRUE(outcome.diagnostics.entries.empty()) << Lines(outcome.diagnostics)[0];
    ASSERT_EQ(outcome.page.size(), 2u + 9 + 11 + 1 + 4 + 1);
    // The run of spaces pads the row to the box's right edge, so the test holds the width as well
    // as the figures.
    EXPECT_EQ(outcome.page[3], "  \xB3 In the ledger since .. December 2026" + std::string(29, ' ') + "\xB3");
    EXPECT_EQ(outcome.page[12], "   \xB3 Releases in the ledger ........... 1" + std::string(25, ' ') + "\xB3");
    EXPECT_EQ(outcome.page[22], "    1 Dec   Alpha                First                    demo");
    EXPECT_EQ(outcome.page[24], "      \xB3 Demos ................... 1" + std::string(30, ' ') + "\xB3");
    // A marker that fails does not stop the page: three bad lines give three messages, in their
    // order. An unknown group is a failed check for '@group-stats', which a draft lets through,
    // but a plain error for '@group-ledger'.
    const Outcome misspelt = Compile({"", "@group-ledger Alpah", "@group-stats Alpah", "@group-ledger", "<END>"});
    EXPECT_EQ(Lines(misspelt.diagnostics),
              (std::vector<std::string>{
                  "2: '@group-ledger': the ledger holds no release of 'Alpah'; did you mean 'Alpha'?",
                  "3: check failed: group 'Alpah' has no release in the issue's month, December 2026; did you mean "
                  "'Alpha'?",
                  "4: '@group-ledger' takes a group's name"}));
}

TEST(PageSource, QuotedFiguresAreHeldAgainstTheCharts) {
    const Outcome right = Compile({"@check month Alpha | position 1 | points 20 | releases 1 | movement NEW", "<END>"});
    EXPECT_TRUE(right.diagnostics.entries.empty());
    EXPECT_EQ(right.page, (std::vector<std::string>{"", "<END>"})) << "a check shows nothing";
    struct Case {
        const char* line;
        const char* message;
    };
    // Wrong figures, groups missing from the chart, an unknown chart and an unknown figure are all
    // errors at the check's own line. 'Alhpa' is near Alpha and gets a suggestion; 'Beta' does
    // not.
    const Case cases[] = {
        {"@check month Alpha | points 21", "the prose says Alpha's month points is 21, the chart says 20"},
        {"@check alltime Beta | position 1", "group 'Beta' is not in the alltime chart"},
        {"@check alltime Alhpa | position 1", "group 'Alhpa' is not in the alltime chart; did you mean 'Alpha'?"},
        {"@check week Alpha | position 1", "expected '@check month|year|alltime"},
        {"@check year Alpha | rank 1", "unknown figure 'rank'"}};
    for (const Case& c : cases) {
        const Outcome wrong = Compile({"", c.line, "<END>"});
        ASSERT_TRUE(wrong.diagnostics.HasErrors()) << c.line;
        EXPECT_EQ(wrong.diagnostics.entries[0].line, 2);
        EXPECT_NE(wrong.diagnostics.entries[0].message.find(c.message), std::string::npos)
            << wrong.diagnostics.entries[0].message;
    }
    // A group whose name ends in s takes only an apostrophe in the message: Chalk Dragons' and not
    // Chalk Dragons's. Alpha's above is the other form.
    IssueData dragons = SmallIssue();
    Diagnostics d;
    dragons.ledger = ParseLedger("ledger.txt", {"2026-12-01 | Chalk Dragons | demo | First"}, dragons.rules, d);
    const Outcome possessive = Compile({"", "@check month Chalk Dragons | points 1", "<END>"}, dragons);
    EXPECT_EQ(Lines(possessive.diagnostics),
              std::vector<std::string>{
                  "2: check failed: the prose says Chalk Dragons' month points is 1, the chart says 20"});
}

TEST(TickerSource, JoinsLinesWithOneSpaceAndRejectsUnknownCodes) {
    Diagnostics d;
    // The result is a list of parts, not one string. Comments and blank lines leave no part, and
    // the joining space is put in front of each part after the first, as in ' world {C}!'.
    const std::vector<std::string> parts =
        CompileTicker("ticker.txt", {"# note", "{Y}Hello", "", "world {C}!"}, SmallIssue(), d);
    EXPECT_FALSE(d.HasErrors());
    EXPECT_EQ(parts, (std::vector<std::string>{"{Y}Hello", " world {C}!"}));
    Diagnostics bad;
    // Codes are matched by letter case too, so {y} is refused although {Y} is a code. Both faults
    // of the line are reported, not just the first.
    CompileTicker("ticker.txt", {"fine {W}", "then {X} and {y}"}, SmallIssue(), bad);
    ASSERT_EQ(bad.entries.size(), 2u);
    EXPECT_EQ(bad.entries[0].line, 2);
    EXPECT_NE(bad.entries[0].message.find("'{X}' is not a colour code"), std::string::npos);
    EXPECT_TRUE(bad.entries[1].error);
}

// A page opens with TopLine 1: line 1 sits above the text box, and line 2 is the first the reader sees.
TEST(PageSource, WarnsOfAFirstLineThatIsNotShown) {
    // Forty lines, with a first line and <END>, make a page of 42, long enough to scroll.
    const std::vector<std::string> body = Repeated(" text", 40);
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {Joined({"<H12>"}, Joined(body, {"<END>"})),
         {"1: warning: line 1 is hidden when the page opens and shows only when the reader scrolls up; leave it "
          "empty"}},
        {Joined({" A heading"}, Joined(body, {"<END>"})),
         {"1: warning: line 1 is hidden when the page opens and shows only when the reader scrolls up; leave it "
          "empty"}},
        {Joined({" A heading"}, Joined(Repeated(" text", 31), {"<END>"})),
         {"1: warning: line 1 is never shown: a page of 33 lines does not scroll; leave it empty"}},
        {Joined({""}, Joined(body, {"<END>"})), {}},
        {Joined({"   "}, Joined(body, {"<END>"})), {}},
        {Joined({"<GREEN>"}, Joined(body, {"<END>"})), {}},  // a colour tag shows as an empty line
        {{"<END>"}, {}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Compile(c.lines);
        EXPECT_EQ(Lines(outcome.diagnostics), c.warnings) << c.lines[0] << ", " << c.lines.size() << " lines";
    }
}

TEST(PageSource, WarnsOfABoxWhoseRightEdgeIsCrooked) {
    // 'Busiest' lacks one space, so its edge falls in column 14 where the other lines of the box
    // have 15. The double-lined box beside it is straight, and the two lines with bars but no
    // corners end differently without being taken for a box.
    const Outcome outcome = Compile({"", "   ┌──────────┐", "   │ Grüße    │", "   │ Busiest │", "   │ Ça va    │",
                                     "   └──────────┘", " ╔══╗", " ║ok║", " ╚══╝", " a │ b │ c", " d │ e │", "<END>"});
    EXPECT_EQ(
        Lines(outcome.diagnostics),
        (std::vector<std::string>{"4: warning: the box's right edge is in column 15, this line ends in column 14"}));
    // ü, ß and Ç take two bytes each in the UTF-8 source. Counting bytes instead of columns would
    // call this box crooked.
    const Outcome straight =
        Compile({"", "   ┌──────────┐", "   │ Grüße    │", "   │ Ça va    │", "   └──────────┘", "<END>"});
    EXPECT_TRUE(straight.diagnostics.entries.empty()) << "accented letters are one column each";
    // The top is 7 columns wide and the three lines below it are 8. The majority sets the edge, so
    // the top is blamed and not the lines that follow it.
    const Outcome crookedTop = Compile({"", " ┌────┐", " │ a   │", " │ b   │", " └─────┘", "<END>"});
    EXPECT_EQ(Lines(crookedTop.diagnostics),
              (std::vector<std::string>{"2: warning: the box's right edge is in column 8, this line ends in column 7"}))
        << "the edge is where most of the box's lines end";
}

TEST(PageSource, MonthMarkersSayTheIssuesMonthBeforeLengthsAreCounted) {
    // The casing of the marker chooses the casing of the month, and two markers side by side are
    // both filled in with nothing added between them.
    const Outcome outcome =
        Compile({"", "{ISSUE MONTH}|{Issue Month}|{issue month}|{Issue Month}{issue month}", "<END>"});
    EXPECT_TRUE(outcome.diagnostics.entries.empty()) << Lines(outcome.diagnostics)[0];
    EXPECT_EQ(outcome.page[2], "DECEMBER 2026|December 2026|december 2026|December 2026december 2026");
    // 67 characters and a marker: 80 as written; 75 in May, 81 in September.
    const std::string line = std::string(67, 'x') + "{Issue Month}";
    // 'May 2026' has 8 characters, so the line comes to 67 + 8 = 75.
    EXPECT_TRUE(Compile({"", line, "<END>"}, IssueIn(2026, 5)).diagnostics.entries.empty());
    // 'September 2026' has 14 characters, so the same source line comes to 67 + 14 = 81 and is
    // refused. Whether a line fits can therefore change from one month's issue to the next.
    EXPECT_EQ(Lines(Compile({"", line, "<END>"}, IssueIn(2026, 9)).diagnostics),
              (std::vector<std::string>{"2: line of 81 characters; at most 80 fit"}));
    // As written the line has 75 + 13 = 88 characters; with May it has 75 + 8 = 83, still too
    // many. The page keeps it at full length and does not cut it at 80.
    EXPECT_EQ(Compile({"", std::string(75, 'x') + "{Issue Month}", "<END>"}, IssueIn(2026, 5)).page[2].size(), 83u)
        << "an 88-character line of the source that fits once the month is in... does not here";
    // A casing that is none of the three, an underscore and stray spaces are near enough to a
    // marker to be errors, since left as text they would appear on the page in braces.
    const Outcome misspelt = Compile({"", " {Issue month} and {ISSUE_MONTH} and {issue  month }", "<END>"});
    EXPECT_EQ(Lines(misspelt.diagnostics),
              (std::vector<std::string>{
                  "2: '{Issue month}' is not a marker; write {ISSUE MONTH}, {Issue Month} or {issue month}",
                  "2: '{ISSUE_MONTH}' is not a marker; write {ISSUE MONTH}, {Issue Month} or {issue month}",
                  "2: '{issue  month }' is not a marker; write {ISSUE MONTH}, {Issue Month} or {issue month}"}));
}

// The small issue in a month, with a number.
IssueData Numbered(int year, int month, int number) {
    IssueData issue = IssueIn(year, month);
    // Zero stands for a number that is not known, as the test of the markers shows; any marker
    // that needs it then fails.
    issue.settings.number = number;
    return issue;
}

TEST(PageSource, TheIssuesMarkersSayItsFactsInTheCasingTheyAreWrittenIn) {
    struct Case {
        const char* marker;
        const char* january;  // the January 2027 issue, number 2
        const char* may;      // the May 2026 issue, number 121
    };
    // January makes the previous month cross into the year before, and 121 makes the words run
    // through hundreds, tens and units. The title casing capitalises just the first letter of a
    // number in words: 'One hundred and twenty-one'.
    const Case cases[] = {
        {"{Issue Month}", "January 2027", "May 2026"},
        {"{ISSUE MONTH NAME}", "JANUARY", "MAY"},
        {"{issue month name}", "january", "may"},
        {"{Previous Month}", "December 2026", "April 2026"},
        {"{Previous Month Name}", "December", "April"},
        {"{Issue Year}", "2027", "2026"},
        {"{Issue Number}", "2", "121"},
        {"{issue number in words}", "two", "one hundred and twenty-one"},
        {"{Issue Number In Words}", "Two", "One hundred and twenty-one"},
        {"{issue ordinal}", "second", "one hundred and twenty-first"},
        {"{ISSUE ORDINAL}", "SECOND", "ONE HUNDRED AND TWENTY-FIRST"},
        {"{Issue Ordinal}", "Second", "One hundred and twenty-first"},
    };
    for (const Case& c : cases) {
        // The space before the marker and the full stop after it show that only the braces and
        // what is between them are replaced.
        const Outcome january = Compile({"", std::string(" ") + c.marker + ".", "<END>"}, Numbered(2027, 1, 2));
        EXPECT_TRUE(january.diagnostics.entries.empty()) << c.marker << ": " << Lines(january.diagnostics)[0];
        EXPECT_EQ(january.page[2], std::string(" ") + c.january + ".");
        const Outcome may = Compile({"", std::string(" ") + c.marker + ".", "<END>"}, Numbered(2026, 5, 121));
        EXPECT_EQ(may.page[2], std::string(" ") + c.may + ".");
    }
    // Both markers need the missing number, yet the line gets a single message.
    EXPECT_EQ(
        Lines(Compile({"", " {Issue Ordinal} and {Issue Number}", "<END>"}, Numbered(2026, 12, 0)).diagnostics),
        std::vector<std::string>{"2: the issue's number is not known: give it in issue.txt as a line 'number N'"});
    EXPECT_EQ(Lines(Compile({"", " {Issue ordinal}", "<END>"}, Numbered(2026, 12, 1)).diagnostics),
              std::vector<std::string>{
                  "2: '{Issue ordinal}' is not a marker; write {ISSUE ORDINAL}, {Issue Ordinal} or {issue ordinal}"});
    // {Issue Monthly} starts like a marker but is another word, and {W} is a colour code in the
    // ticker only; on a page both stay as they are.
    EXPECT_TRUE(Compile({"", " {Issue Monthly} {W} {not a marker}", "<END>"}).diagnostics.entries.empty())
        << "braces around other words are text";
}

TEST(PageSource, AMarkerInABoxedLineKeepsTheBoxStraight) {
    // As written, the marker's 13 characters and two spaces fill the row to the box's width of 19
    // columns. Filling in the month has to take up or give back spaces before the right edge.
    const std::vector<std::string> box = {
        "", " ┌────────────────┐", " │ {Issue Month}  │", " │ fifteen chars  │", " └────────────────┘", "<END>"};
    // A text shorter than the marker, one longer, and one of just its length: 8, 14 and 13
    // characters.
    for (const int month : {5, 9, 12}) {
        const Outcome outcome = Compile(box, IssueIn(2026, month));
        EXPECT_TRUE(outcome.diagnostics.entries.empty()) << month << ": " << Lines(outcome.diagnostics)[0];
        // In code page 437 a character is one byte, so the size in bytes is the width in columns.
        EXPECT_EQ(outcome.page[3].size(), 19u) << outcome.page[3];
        EXPECT_EQ(outcome.page[3].back(), '\xB3');
    }
    // Five columns shorter than the marker, so the two spaces before the edge become seven.
    EXPECT_EQ(Compile(box, IssueIn(2026, 5)).page[3], " \xB3 May 2026       \xB3");
    // One column longer than the marker, so one of the two spaces is used up and one remains.
    EXPECT_EQ(Compile(box, IssueIn(2026, 9)).page[3], " \xB3 September 2026 \xB3");
    // This box is a column narrower. September takes the one space before the edge, and a text
    // that touches the edge is an error, not a reason to push the edge out.
    const Outcome full =
        Compile({"", " \u2502 {Issue Month} \u2502", " \u2502 fourteen chars \u2502", "<END>"}, IssueIn(2026, 9));
    EXPECT_EQ(Lines(full.diagnostics),
              std::vector<std::string>{
                  "2: the markers' text leaves no space before the box's right edge in column 18; widen the box"});
}

// The README's table of markers is the table the issue compiler fills them in by, with the December 2026
// issue's text.
TEST(PageSource, TheReadmeNamesEveryMarkerWithWhatItSays) {
    std::vector<std::string> readme;
    InputProblem problem;
    // Without the file there is nothing to compare, so the test ends here with the reader's own
    // message.
    ASSERT_TRUE(ReadTextFile(VORNALIS_SOURCE_DIR "/README.md", SettingsBound, readme, problem)) << problem.message;
    for (const IssueMarker& marker : IssueMarkerTable) {
        std::string title = marker.words;
        // Capitalises the first letter of each word, turning 'issue month name' into 'Issue Month
        // Name'. The other letters are left alone, so the table's words have to be in lower case
        // already for this to give the title form.
        for (std::size_t i = 0; i < title.size(); ++i)
            if (i == 0 || title[i - 1] == ' ') title[i] = static_cast<char>(std::toupper(title[i]));
        // The row must match to the letter, spaces and bars included, so aligning the table's
        // columns in the README would fail here. The sample text is worked out for December 2026
        // and issue number 1.
        const std::string row =
            "| `{" + title + "}` | " + marker.says + " | " + marker.text({MonthIndex(2026, 12), 1}) + " |";
        const bool listed = std::find(readme.begin(), readme.end(), row) != readme.end();
        // An expectation and not an assertion, so one run lists each missing row.
        EXPECT_TRUE(listed) << "no README row " << row;
    }
}

TEST(PageSource, WarnsOfAMonthTypedByHandBesideTheIssuesYear) {
    struct Case {
        const char* line;
        const char* warning;  // empty when none
    };
    // The suggested marker copies the casing of the typed month. Another month beside the issue's
    // year gets a different text, because a marker may not be what is meant. The year must be the
    // issue's own and stand as a whole number right after a whole month name or its abbreviation:
    // 2025, 20261 and 'Decembers' pass.
    const Case cases[] = {
        {" the December 2026 issue", "'December 2026' is the issue's month typed by hand; write {Issue Month}"},
        {" THE DECEMBER 2026 ISSUE", "'DECEMBER 2026' is the issue's month typed by hand; write {ISSUE MONTH}"},
        {" in december, 2026", "'december, 2026' is the issue's month typed by hand; write {issue month}"},
        {" since Dec. 2026", "'Dec. 2026' is the issue's month typed by hand; write {Issue Month}"},
        {" since Sept 2026",
         "'Sept 2026' names a month beside the issue's year by hand; for the issue's month write {Issue Month}, for "
         "another leave out the year"},
        {" in November 2026",
         "'November 2026' names a month beside the issue's year by hand; for the issue's month write {Issue Month}, "
         "for another leave out the year"},
        {" in December 2025", ""},
        {" in December 20261", ""},
        {" in December and 2026", ""},
        {" in Decembers 2026", ""},
        {" in {Issue Month}", ""},
        {" in December", ""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Compile({"", c.line, "<END>"});
        if (*c.warning == '\0') {
            EXPECT_TRUE(outcome.diagnostics.entries.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(Lines(outcome.diagnostics), (std::vector<std::string>{std::string("2: warning: ") + c.warning}));
    }
    // The table's own lines may hold the month and year as plain text. The warning is meant for
    // what is typed in the source, so generated lines must not draw it.
    EXPECT_TRUE(Compile({"", "@month-winners", "<END>"}).diagnostics.entries.empty()) << "tables name the months";
    EXPECT_TRUE(Compile({"", "@check month Alpha | position 1", "<END>"}).diagnostics.entries.empty());
}

TEST(PageSource, ADraftLetsFailedChecksThroughAsWarnings) {
    // Two failed '@check' lines and a table for a group with no release this month: the kinds of
    // failure that depend on the ledger's state and not on how the line is written.
    const std::vector<std::string> lines = {"", "@check month Alpha | points 21", "@check month Beta | position 1",
                                            "@group-stats Beta", "<END>"};
    const std::vector<std::string> failed = {
        "2: check failed: the prose says Alpha's month points is 21, the chart says 20",
        "3: check failed: group 'Beta' is not in the month chart",
        "4: check failed: group 'Beta' has no release in the issue's month, December 2026"};
    const Outcome normal = Compile(lines);
    EXPECT_EQ(Lines(normal.diagnostics), failed);
    const Outcome draft = Compile(lines, SmallIssue(), true);
    // Guards the indexing in the loop below.
    ASSERT_EQ(draft.diagnostics.entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(draft.diagnostics.entries[i].error);
        // The check flag stays set although the entry is now a warning, so it can still be told
        // from an ordinary warning.
        EXPECT_TRUE(draft.diagnostics.entries[i].check);
        // Puts 'warning: ' after the first three characters, as in '2: check failed' becoming '2:
        // warning: check failed'. This works while the line number has one digit.
        EXPECT_EQ(Lines(draft.diagnostics)[i], failed[i].substr(0, 3) + "warning: " + failed[i].substr(3));
    }
    EXPECT_EQ(draft.page.back(), "<END>");
    // The last line before <END>. In a draft the failed '@group-stats' still expands, to a table
    // that adds up to zero.
    EXPECT_EQ(draft.page[draft.page.size() - 2], "  Total for December 2026: 0 points from 0 releases")
        << "the group's table, empty, so the new charts can be seen";
    // An unknown chart is a mistake in the line itself, which no later ledger can put right, so it
    // stays an error in a draft.
    const Outcome malformed = Compile({"", "@check week Alpha | position 1", "<END>"}, SmallIssue(), true);
    EXPECT_TRUE(malformed.diagnostics.HasErrors()) << "a draft lets through failed checks, not malformed ones";
}

TEST(PageSource, ATableTooWideIsNamed) {
    Diagnostics d;
    IssueData issue = SmallIssue();
    // Two names of 24 letters, parsed without the check for near names, so that the ledger brings
    // in no warnings about them.
    issue.ledger = ParseLedger(
        "ledger.txt",
        {"2026-12-01 | ABCDEFGHIJKLMNOPQRSTUVWX | demo | A", "2026-12-01 | BCDEFGHIJKLMNOPQRSTUVWXY | demo | B"},
        issue.rules, d);
    // Adds copies of the first two releases in turn, 600 of each. With the parsed ones the groups
    // tie at 601 releases and 601 * 20 = 12020 points, which gives the table long names and long
    // figures at once. Appending an element of the same vector is allowed even when it has to
    // grow.
    for (int i = 0; i < 1200; ++i)
        issue.ledger.releases.push_back(issue.ledger.releases[static_cast<std::size_t>(i % 2)]);
    const Outcome outcome = Compile({"", "@month-winners", "<END>"}, issue);
    ASSERT_TRUE(outcome.diagnostics.HasErrors());
    // The message carries the marker's line, as the table's lines have none of their own in the
    // source. Only the last entry is compared.
    EXPECT_EQ(Lines(outcome.diagnostics).back(),
              "2: a line of the @month-winners table has 82 characters; at most 80 fit");
}

TEST(NamesAndTunes, GetTheErrorsOfPageTextAtTheirLines) {
    struct Case {
        std::string line;
        std::string message;
    };
    const std::string pages = std::to_string(PageCount);
    // A tab, a byte that is not UTF-8 and a character outside the code page are told apart in the
    // messages. Adding a 0 to the page count makes a number past the last page however many pages
    // there are, and 28 letters are one more than fits.
    const Case names[] = {
        {"3 | Over\tview.", "character U+0009 (a tab) is not in code page 437"},
        {"3 | Four\xFF.", "not UTF-8: byte FF starts no character"},
        {"3 | Help \xE2\x82\xAC.", "character U+20AC '\xE2\x82\xAC' is not in code page 437"},
        {"3x | Three", "expected 'N | Page name' with N from 1 to " + pages},
        {pages + "0 | Past the last", "expected 'N | Page name' with N from 1 to " + pages},
        {"3 | " + std::string(28, 'n'),
         "a page name has at most 27 characters, what the status window shows; this one has 28"},
        {"2 | Again", "page 2 is named twice; the first is on line 2"},
    };
    for (const Case& c : names) {
        std::vector<std::string> lines = {"1 | One", "2 | Two", c.line};
        // Names the remaining pages, so that missing names do not add messages of their own.
        for (int page = 4; page <= PageCount; ++page) lines.push_back(std::to_string(page) + " | P");
        // When the case does not itself begin as page 3, page 3 still needs a name and gets it at
        // the end. '3x' counts as such a case, which is why the second character is looked at too.
        if (c.line[0] != '3' || c.line[1] != ' ') lines.push_back("3 | Three");
        Diagnostics d;
        ParsePageNames("page-names.txt", lines, d);
        EXPECT_EQ(Lines(d), (std::vector<std::string>{"3: " + c.message})) << c.line;
    }
    Diagnostics d;
    std::vector<std::string> lines = {"1 | Monthly Aperçu."};
    for (int page = 2; page <= PageCount; ++page) lines.push_back(std::to_string(page) + " | P");
    // The names are indexed by page number, so page 1 is at [1]. The ç is stored as the single
    // byte 87.
    EXPECT_EQ(ParsePageNames("page-names.txt", lines, d)[1], "Monthly Aper\x87u.");
    EXPECT_TRUE(d.entries.empty());

    // The same faults in a title or a composer's name. C3 opens a two-byte character whose second
    // byte is not there, so it is called cut short and not a byte that starts nothing.
    const Case tunes[] = {
        {"2 | Second\x01Wind | Bo", "character U+0001 (a control character) is not in code page 437"},
        {"2 | Second Wind | D\xC3", "not UTF-8: bytes C3, a character cut short"},
        {"2 | Second Wind\xE2\x84\xA2 | Bo", "character U+2122 '\xE2\x84\xA2' is not in code page 437"},
        {"2 | Second Wind |", "expected 'N | Title | Composer' with N from 1 to " + std::to_string(TuneCount)},
        {"2 | " + std::string(28, 't') + " | Bo",
         "a title has at most 27 characters, what the status window shows; this one has 28"},
        {"2 | Second Wind | " + std::string(28, 'c'),
         "a composer's name has at most 27 characters, what the status window shows; this one has 28"},
    };
    // A line for each tune, the first two as given.
    const auto tuneLines = [](const std::string& first, const std::string& second) {
        std::vector<std::string> all = {first, second};
        // Fills up the list to the full count of tunes, so that only the two given lines can be at
        // fault.
        for (int tune = 3; tune <= TuneCount; ++tune)
            all.push_back(std::to_string(tune) + " | Tune " + std::to_string(tune) + " | Composer");
        return all;
    };
    for (const Case& c : tunes) {
        Diagnostics t;
        ParseTunes("tunes.txt", tuneLines("1 | One | Ann", c.line), t);
        ASSERT_FALSE(t.entries.empty()) << c.line;
        // Looks at the first message alone; further ones about the same list are not ruled out.
        EXPECT_EQ(Lines(t)[0], "2: " + c.message) << c.line;
    }
    Diagnostics t;
    const std::vector<Tune> parsed = ParseTunes("tunes.txt", tuneLines("1 | Glàss Tündra | Zoë", "2 | Two | Bo"), t);
    EXPECT_TRUE(t.entries.empty());
    // Tunes are counted from zero here, unlike page names: tune 1 is parsed[0]. The accented
    // letters are single code page 437 bytes.
    EXPECT_EQ(parsed[0].title, "Gl\x85ss T\x81ndra");
    EXPECT_EQ(parsed[0].composer, "Zo\x89");
    IssueData issue = SmallIssue();
    issue.tunes = parsed;
    // The title is already in code page 437 when '@tune' puts it into the page. Converting it a
    // second time as if it were UTF-8 would spoil the accented bytes.
    EXPECT_EQ(Compile({"", "@tune 1", "<END>"}, issue).page[2], " Tune 1: \"Gl\x85ss T\x81ndra\" by Zo\x89")
        << "the editorial's tune line holds the same bytes";
}

TEST(TickerSource, ChecksTheTextAsTheProgramJoinsIt) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> messages;
    };
    // The joining space turns '{' and '}' on neighbouring lines into '{ }', even with blank lines
    // and comments in between. A colour code shows as three blank cells, so it warns inside a word
    // or before a comma, but not at either end of a line or beside a blank.
    const Case cases[] = {
        {{"Welcome {", "} and more."},
         {"1: the '{' that ends this line and the '}' that starts line 2 join into '{ }', which the ticker hides; it "
          "is not a colour code"}},
        {{"Welcome {", "", "# a comment", "} and more."},
         {"1: the '{' that ends this line and the '}' that starts line 4 join into '{ }', which the ticker hides; it "
          "is not a colour code"}},
        {{"{Y}VORNALIS{W}, issue one"},
         {"1: warning: '{W}' stands between 'S' and ',' and shows as three blank cells; put it where a blank is"}},
        {{"two{R}{W}codes"},
         {"1: warning: '{R}' stands between 'o' and 'c' and shows as three blank cells; put it where a blank is",
          "1: warning: '{W}' stands between 'o' and 'c' and shows as three blank cells; put it where a blank is"}},
        {{"{Y}start", "{W}line start", "line end {C}", "between {R}{W} blanks", "end{G}"}, {}},
        {{"a {Issue Month} b, {ISSUE MONTH}"}, {}},
        {{"a {Issue month} b"},
         {"1: '{Issue month}' is not a marker; write {ISSUE MONTH}, {Issue Month} or {issue month}"}},
        {{"the December 2026 ticker"},
         {"1: warning: 'December 2026' is the issue's month typed by hand; write {Issue Month}"}},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        CompileTicker("ticker.txt", c.lines, SmallIssue(), d);
        EXPECT_EQ(Lines(d), c.messages) << c.lines[0];
    }
    Diagnostics d;
    // The markers work in the ticker as on a page, and the colour code before the first one is
    // left alone.
    EXPECT_EQ(CompileTicker("ticker.txt", {"{Y}The {ISSUE MONTH} issue", "of {issue month}"}, SmallIssue(), d),
              (std::vector<std::string>{"{Y}The DECEMBER 2026 issue", " of december 2026"}));
    // The limit holds for the text with the month in it.
    const std::string longLine(MaxTickerCharacters - 13, 'x');
    // 'December 2026' has 13 characters, just what was left free, so the text reaches the limit
    // exactly and passes.
    Diagnostics fits;
    CompileTicker("ticker.txt", {longLine + "{Issue Month}"}, SmallIssue(), fits);
    EXPECT_TRUE(fits.entries.empty());
    Diagnostics over;
    // 'September 2026' is one character longer, which takes the same source line to one past the
    // limit.
    CompileTicker("ticker.txt", {longLine + "{Issue Month}"}, IssueIn(2026, 9), over);
    EXPECT_EQ(Lines(over),
              (std::vector<std::string>{"1: the ticker has " + std::to_string(MaxTickerCharacters + 1) +
                                        " characters; at most " + std::to_string(MaxTickerCharacters) + " fit"}));
}

// Gives each test a directory of its own with one source for each of the twelve pages. A test adds
// or removes files first and then calls Messages, which searches the directory and fills 'found';
// before that call 'found' is empty.
class PageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so that tests run side by side do not touch each other's
        // files.
        dir = std::filesystem::path(::testing::TempDir()) /
              (std::string("page-files-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left behind, since a stray file would change the messages.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const char* const names[] = {"01-a.txt", "02-b.txt", "03-c.txt", "04-d.txt", "05-e.txt", "06-f.txt",
                                     "07-g.txt", "08-h.txt", "09-i.txt", "10-j.txt", "11-k.txt", "12-l.txt"};
        for (const char* name : names) Add(name);
    }
    // The stream is a temporary and closes at the end of the statement, so the file is written out
    // before the directory is searched. One <END> line is the whole content.
    void Add(const std::string& name) { std::ofstream(dir / name) << "<END>\n"; }
    std::vector<std::string> Messages() {
        Diagnostics d;
        found = FindPageFiles(dir, d);
        std::vector<std::string> messages;
        // Reduces the path to its last part, because the temporary directory differs between
        // machines.
        for (const Diagnostic& e : d.entries)
            messages.push_back(std::filesystem::path(e.file).filename().string() + ": " + (e.error ? "" : "warning: ") +
                               e.message);
        return messages;
    }
    std::filesystem::path dir;
    // Indexed by page number, so found[3] is the source of page 03.
    std::vector<std::string> found;
};

TEST_F(PageFiles, BackupsAndHiddenFilesAreNoPageSources) {
    // Leftovers of editors and merges: trailing tildes, swap and lock files, .bak and .orig
    // copies. They must be passed over without even the warning that other odd names get.
    for (const char* name : {"03-c.txt~", ".03-c.txt.swp", "#03-c.txt#", "03-c.txt.bak", "03-c.txt.orig", ".03-c.txt",
                             ".#03-c.txt", "03-c.txt.~1~"})
        Add(name);
    EXPECT_TRUE(Messages().empty());
    // Relies on the call to Messages just above, which filled 'found'.
    EXPECT_EQ(std::filesystem::path(found[3]).filename(), "03-c.txt");
    EXPECT_EQ(std::filesystem::path(PageFile(dir, 3)).filename(), "03-c.txt");
}

TEST_F(PageFiles, TwoSourcesForOnePageAreAnErrorNamingBoth) {
    Add("03-zz-new.txt");
    // The error is put on the file that comes later in name order and gives the full path of the
    // earlier one.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"03-zz-new.txt: a second source of page 03 beside " +
                                                    (dir / "03-c.txt").string() + "; keep one"}));
    // An empty path for page 3, so that neither file is built by chance. Page 4 is still found.
    EXPECT_EQ(PageFile(dir, 3), "") << "neither wins";
    EXPECT_EQ(std::filesystem::path(PageFile(dir, 4)).filename(), "04-d.txt");
}

TEST_F(PageFiles, OtherNamesAreErrorsOrIgnoredWithAWord) {
    Add("13-extra.txt");
    Add("00-zero.txt");
    Add("notes.txt");
    Add("3-short.txt");
    // Leaves page 7 without a source; its error names the directory, as there is no file to name.
    std::filesystem::remove(dir / "07-g.txt");
    // The messages follow the order of the names, not the order in which the files were added, and
    // the missing page comes last. Two digits out of range are an error, while '3-short.txt' with
    // one digit is no page name at all and is ignored with a warning.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "00-zero.txt: there is no page 00; pages are 01 to 12",
                              "13-extra.txt: there is no page 13; pages are 01 to 12",
                              "3-short.txt: warning: is not named like a page, NN-subject.txt, and is ignored",
                              "notes.txt: warning: is not named like a page, NN-subject.txt, and is ignored",
                              dir.filename().string() + ": no source for page 7 (07-subject.txt)"}));
}

}  // namespace
