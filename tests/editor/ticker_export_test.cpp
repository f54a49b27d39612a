// The scroll text in the export and the proof sheets: its text without the codes, its rows with the colour
// in force at each, and the HTML in those colours, as the ticker shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "editor/export/issue_export.h"
#include "support/program_state.h"

namespace {

// Checks three views of the scroll text: plain text, rows with their starting colours, and a
// section of the HTML issue. The fixture starts the program up, so the first test reads the text
// it then has, while the others put in their own with SetScrollText before asking for rows or
// HTML. Such a text begins with ScrollTextLeadIn spaces, which the expected rows leave out.
class TickerExport : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartUp();
    }
};

// Runs of spaces and line ends as one space.
std::string Words(const std::string& text) {
    std::string words;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

std::string WithoutCodes(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A code is '{', one character and '}'. The bound keeps the look ahead inside the text,
        // and a brace without its partner is kept as text.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}') {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

TEST_F(TickerExport, TheTextIsTheTickersWordsWithoutItsCodesInLinesOf80) {
    const std::string text = TickerText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::size_t lines = 0;
    // Steps from line end to line end; the search relies on the closing '\n' checked above.
    for (std::size_t at = 0, end; at < text.size(); at = end + 1, ++lines) {
        end = text.find('\n', at);
        EXPECT_LE(end - at, 80u) << text.substr(at, end - at);
    }
    EXPECT_GT(lines, 40u);
    // Both sides have their blanks reduced, so the places where lines break don't count, only the
    // words and their order.
    EXPECT_EQ(Words(text), Words(Cp437ToUtf8(WithoutCodes(ScrollText + ScrollTextLeadIn))));
    // The phrase with its line end is 22 characters long, so it must be the very end of the text.
    EXPECT_EQ(text.rfind("Scroll text restarts!\n"), text.size() - 22);
}

TEST_F(TickerExport, RowsBreakAtSpacesAndCarryTheColourInForce) {
    const std::string lead(ScrollTextLeadIn, ' ');
    // 72 cells, then a word that does not fit; then a row of 80 that ends in a code.
    const std::string first = "{G}green {C}" + std::string(60, 'c');
    const std::string second = "{Y}" + std::string(73, 'y') + " {R}";
    // The second word takes 3 + 6 + 70 = 79 cells, so it fills a row alone and "red" moves to a
    // third.
    SetScrollText((lead + first + " {Y}yellow" + std::string(70, 'w') + " red").c_str());
    std::vector<TickerRow> rows = TickerRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, first);
    EXPECT_EQ(rows[0].colour, 1) << "the ticker starts white";
    EXPECT_EQ(rows[1].colour, 8) << "cyan, from the row before";
    SetScrollText((lead + second + " red").c_str());
    rows = TickerRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, second);
    EXPECT_EQ(rows[1].text, "red");
    EXPECT_EQ(rows[1].colour, 2) << "a code at a row's end colours the next";
    // One cell is left after 79 letters, too few for the three of "{R}", so the cut falls before
    // the code.
    SetScrollText((lead + std::string(79, 'x') + "{R}long").c_str());
    rows = TickerRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, std::string(79, 'x')) << "a word longer than a row is cut, but never inside a code";
    EXPECT_EQ(rows[1].text, "{R}long");
}

TEST_F(TickerExport, TheHtmlShowsTheRowsInTheirColoursWithTheCodesAsBlankCells) {
    const std::string lead(ScrollTextLeadIn, ' ');
    SetScrollText((lead + "{W}Hello {Y}VORNALIS {W}reader & <friends>").c_str());
    const std::string html = IssueHtml();
    const std::size_t at = html.find("<section id=\"ticker\">");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(html.find("<a href=\"#ticker\">Scroll text</a>"), std::string::npos);
    const std::string section = html.substr(at, html.find("</section>", at) - at);
    // The three spaces that open each span are the cells of its code.
    EXPECT_NE(section.find("<div class=\"t\"><span class=\"c1\">   Hello </span><span class=\"c6\">   VORNALIS "
                           "</span><span class=\"c1\">   reader &amp; &lt;friends&gt;</span></div>"),
              std::string::npos)
        << section;
}

}  // namespace
