// The colour tag pass and page loading, on pages written into the content table by the test.
#include "pages/content.h"

#include <cstring>
#include <string>
#include <vector>

#include "pages/scroll.h"
#include "support/program_state.h"

namespace {

// The tests write pages as columns of ContentTable, run ColourTagPass() or LoadPage(), then read
// the tables back. The table holds bare pointers, so the fixture has to own the text for as long
// as a test runs.
class ContentTest : public ProgramTest {
protected:
    std::vector<std::string> storage;
    void SetUp() override {
        ProgramTest::SetUp();
        // Short strings may keep their characters inside the std::string object, so a reallocation
        // would leave the pointers in ContentTable dangling. A test that writes more than 64 lines
        // in total needs a larger reserve.
        storage.reserve(64);
    }
    // The first index is the line and the second the page. Lines past the given ones keep what
    // SetUp() left there.
    void WritePage(int page, const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            storage.push_back(lines[i]);
            ContentTable[i][page] = storage.back().c_str();
        }
    }
};

// A tag counts only when it is the whole line in exact capitals. It then becomes an empty line
// that already has the new colour, while rule tags such as <H3> stay as they are.
TEST_F(ContentTest, ColourTagsColourTheirLinesAndShowEmpty) {
    WritePage(3, {"", "before any tag", "<RED>", "red text", " <GREEN>", "<green>", "see <GREY> here", "<H3>", "",
                  "<BLUE>", "blue", "<END>", "after the end"});
    WritePage(4, {"", "next page", "<END>"});
    ColourTagPass();
    struct Expected {
        int line;
        const char* text;
        int colour;
    };
    const Expected expected[] = {{0, "", 0},
                                 {1, "before any tag", 1},
                                 {2, "", 2},
                                 {3, "red text", 2},
                                 {4, " <GREEN>", 2},
                                 {5, "<green>", 2},
                                 {6, "see <GREY> here", 2},
                                 {7, "<H3>", 2},
                                 {8, "", 2},
                                 {9, "", 4},
                                 {10, "blue", 4},
                                 {11, "<END>", 0},
                                 {12, "after the end", 0}};
    for (const Expected& e : expected) {
        EXPECT_STREQ(ContentTable[e.line][3], e.text) << "line " << e.line;
        EXPECT_EQ(LineColourTable[e.line][3], e.colour) << "line " << e.line;
    }
    EXPECT_EQ(LineColourTable[1][4], 1) << "the colour does not carry over to the next page";
}

TEST_F(ContentTest, EveryColourTagSelectsItsColour) {
    WritePage(1, {"", "<WHITE>", "<RED>", "<GREEN>", "<BLUE>", "<GREY>", "<YELLOW>", "<PURPLE>", "<CYAN>", "<END>"});
    ColourTagPass();
    for (int line = 1; line <= 8; ++line) EXPECT_EQ(LineColourTable[line][1], line);
}

TEST_F(ContentTest, APageWithoutEndStopsAtTheLastLine) {
    WritePage(2, {"", "<YELLOW>", "no end"});
    ColourTagPass();
    // With no <END> to stop it, yellow (6) has to reach index 5000.
    EXPECT_EQ(LineColourTable[5000][2], 6);
}

TEST_F(ContentTest, LoadPageCopiesTheColumnAndPutsTheViewAtTheTop) {
    WritePage(7, {"", "one", "<H1>", "three", "<END>", "hidden"});
    ColourTagPass();
    // Both values differ from the 1 and 1 expected later, so the check fails unless LoadPage()
    // resets them.
    TopLine = 20;
    SubLineOffset = -7;
    LoadPage(7);
    EXPECT_EQ(PageLineCount, 4);
    EXPECT_STREQ(PageLines[4], "<END>");
    EXPECT_STREQ(PageLines[1], "one");
    EXPECT_STREQ(PageLines[5], "hidden") << "the whole column is copied";
    // ASSERT ends the test at the first wrong line, where EXPECT could report thousands.
    for (int i = 6; i < ContentLines; ++i) ASSERT_STREQ(PageLines[i], "") << i;
    EXPECT_EQ(TopLine, 1);
    EXPECT_EQ(SubLineOffset, 1);
    // These vectors compare addresses, not characters: loading the same page twice must give the
    // very same pointers.
    const std::vector<const char*> first(PageLines, PageLines + ContentLines);
    TopLine = 9;
    LoadPage(7);
    EXPECT_EQ(std::vector<const char*>(PageLines, PageLines + ContentLines), first);
    EXPECT_EQ(TopLine, 1);
}

}  // namespace
