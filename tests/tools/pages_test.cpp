// Page and ticker sources: the errors that stop the build and the warnings that do not, with file:line.
#include "pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

IssueData SmallIssue() {
    Diagnostics d;
    IssueData issue;
    issue.rules =
        ParseRules("rules.txt", {"points demo 20 Demo", "reject late Too late.", "listing 1 Points needed."}, d);
    issue.ledger = ParseLedger("ledger.txt", {"2026-12-01 | Alpha | demo | First"}, issue.rules, d);
    issue.tunes = {{"One", "Ann"}, {"Two", "Bo"}, {"Three", "Cy"}, {"Four", "Di"}};
    return issue;
}

struct Outcome {
    std::vector<std::string> page;
    Diagnostics diagnostics;
};

Outcome Compile(const std::vector<std::string>& lines) {
    Outcome outcome;
    outcome.page = CompilePage("page.txt", lines, SmallIssue(), outcome.diagnostics);
    return outcome;
}

const std::string Long80(80, 'x');

TEST(PageSource, ErrorsNameTheLineAndStopTheBuild) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"character outside code page 437", {"fine", "5 \xE2\x82\xAC", "<END>"}, 2, "character U+20AC"},
        {"81 characters", {Long80 + "y", "<END>"}, 1, "line of 81 characters; at most 80 fit"},
        {"no end", {"text", "more"}, 2, "the page has no <END> line"},
        {"two ends", {"<END>", "<END>"}, 2, "a second <END>; the first is on line 1"},
        {"unknown marker", {"@weekly-chart", "<END>"}, 1, "unknown table marker '@weekly-chart'"},
        {"group without releases", {"@group-stats Beta", "<END>"}, 1, "group 'Beta' has no release"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Compile(c.lines);
        ASSERT_TRUE(outcome.diagnostics.HasErrors()) << c.name;
        const Diagnostic& first = outcome.diagnostics.entries.front();
        EXPECT_EQ(first.file, "page.txt") << c.name;
        EXPECT_EQ(first.line, c.line) << c.name;
        EXPECT_NE(first.message.find(c.message), std::string::npos) << c.name << ": " << first.message;
    }
}

TEST(PageSource, NearMissesWarnAndShowAsText) {
    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {{"<red>", "wrong case"},
                          {" <RED>", "spaces around it"},
                          {"<GREEN> ", "spaces around it"},
                          {"<end>", "wrong case"},
                          {"<H0>", "rules are <H1> to <H13>"},
                          {"<H14>", "rules are <H1> to <H13>"},
                          {"<h5>", "wrong case"},
                          {Long80 + " ", "an 81st character, a space"}};
    for (const Case& c : cases) {
        const Outcome outcome = Compile({"first", c.line, "<END>"});
        EXPECT_FALSE(outcome.diagnostics.HasErrors()) << c.line;
        ASSERT_EQ(outcome.diagnostics.entries.size(), 1u) << c.line;
        EXPECT_EQ(outcome.diagnostics.entries[0].line, 2);
        EXPECT_NE(outcome.diagnostics.entries[0].message.find(c.message), std::string::npos)
            << outcome.diagnostics.entries[0].message;
        EXPECT_EQ(outcome.page[2], c.line) << "shown as text, unchanged";
    }
}

TEST(PageSource, TagsAndTextPassUnwarnedAndFileLinesArePageLines) {
    const Outcome outcome = Compile({"<H1>", "<H13>", "<CYAN>", " Café │ text", "<END>", ""});
    EXPECT_TRUE(outcome.diagnostics.entries.empty());
    const std::vector<std::string> expected = {"", "<H1>", "<H13>", "<CYAN>", " Caf\x82 \xB3 text", "<END>"};
    EXPECT_EQ(outcome.page, expected);
}

TEST(PageSource, MarkersExpandToGeneratedLines) {
    const Outcome outcome = Compile({"@tune 2", "@point-rules", "@group-stats Alpha", "<END>"});
    ASSERT_FALSE(outcome.diagnostics.HasErrors());
    EXPECT_EQ(outcome.page[1], " Tune 2: \"Two\" by Bo");
    EXPECT_EQ(outcome.page[2].find("  Demo ...."), 0u);
    EXPECT_NE(outcome.page[4].find("First"), std::string::npos);
    EXPECT_EQ(outcome.page.back(), "<END>");
}

TEST(PageSource, QuotedFiguresAreHeldAgainstTheCharts) {
    const Outcome right = Compile({"@check month Alpha | position 1 | points 20 | releases 1 | movement NEW", "<END>"});
    EXPECT_TRUE(right.diagnostics.entries.empty());
    EXPECT_EQ(right.page, (std::vector<std::string>{"", "<END>"})) << "a check shows nothing";
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"@check month Alpha | points 21", "the prose says Alpha's month points is 21, the chart says 20"},
        {"@check alltime Beta | position 1", "group 'Beta' is not in the alltime chart"},
        {"@check week Alpha | position 1", "expected '@check month|year|alltime"},
        {"@check year Alpha | rank 1", "unknown figure 'rank'"}};
    for (const Case& c : cases) {
        const Outcome wrong = Compile({"text", c.line, "<END>"});
        ASSERT_TRUE(wrong.diagnostics.HasErrors()) << c.line;
        EXPECT_EQ(wrong.diagnostics.entries[0].line, 2);
        EXPECT_NE(wrong.diagnostics.entries[0].message.find(c.message), std::string::npos)
            << wrong.diagnostics.entries[0].message;
    }
}

TEST(TickerSource, JoinsLinesWithOneSpaceAndRejectsUnknownCodes) {
    Diagnostics d;
    const std::vector<std::string> parts = CompileTicker("ticker.txt", {"# note", "{Y}Hello", "", "world {C}!"}, d);
    EXPECT_FALSE(d.HasErrors());
    EXPECT_EQ(parts, (std::vector<std::string>{"{Y}Hello", " world {C}!"}));
    Diagnostics bad;
    CompileTicker("ticker.txt", {"fine {W}", "then {X} and {y}"}, bad);
    ASSERT_EQ(bad.entries.size(), 2u);
    EXPECT_EQ(bad.entries[0].line, 2);
    EXPECT_NE(bad.entries[0].message.find("'{X}' is not a colour code"), std::string::npos);
    EXPECT_TRUE(bad.entries[1].error);
}

}  // namespace
