// The reader's place: opened where the platform kept it, and kept as the reader moves.
#include <string>

#include "gfx/layout.h"
#include "pages/content_data.h"
#include "support/program_state.h"

namespace {
using Place = ProgramTest;

// The tests follow the reader's place in both directions: from the platform into the start options
// through WithKeptPlace, and from the running main loop back to the platform. The longest page
// serves as the example because it leaves room to scroll; pages count from 1, and on a tie the
// lowest number wins. Runs are scripted by frame number before RunProgram is called, and a frame
// callback records what the program holds at chosen frames.
int LongestPage() {
    int longest = 1;
    for (int page = 2; page <= PageCount; ++page)
        if (PageSourceTable[page].count > PageSourceTable[longest].count) longest = page;
    return longest;
}

// The place the platform kept, and the page and first line shown once the splash has gone.
TEST_F(Place, AKeptPlaceOfThisIssueOpensThereAndAnyOtherOpensPageOne) {
    const int longest = LongestPage();
    // The last line's index is count - 1, and taking off the window gives the furthest top line. A
    // count of 100 and a window of 30 would give 69.
    const int last = PageSourceTable[longest].count - 1 - PageWindow;
    ASSERT_GT(last, 40) << "a page long enough to scroll well";
    // Where loading puts the view of page 1.
    const int firstLine = PageSourceTable[1].count - 1 > PageWindow ? 1 : 0;
    struct Case {
        platform::Place kept;
        int page;
        int line;
    };
    // A line past the end is pulled back to the last possible top line, and line -1 leaves the
    // view where loading puts it. A page outside 1 to PageCount, or a line below -1, discards the
    // kept place altogether and page 1 opens.
    const Case cases[] = {
        {{longest, 40}, longest, 40}, {{longest, last + 500}, longest, last},
        {{longest, 0}, longest, 0},   {{PageCount, 2}, PageCount, 2},
        {{0, 40}, 1, firstLine},      {{PageCount + 1, 0}, 1, firstLine},
        {{longest, -1}, longest, 1},  {{longest, -2}, 1, firstLine},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.kept.page) + " " + std::to_string(c.kept.line);
        // The cases share one test body, so platform and program state are both reset before the
        // next place is set.
        headless::Reset();
        ResetProgramState();
        headless::SetKeptPlace(c.kept);
        int page = 0;
        int line = -1;
        headless::OnFrame([&](int frame, const std::uint32_t*) {
            // By frame 150 the splash, ended by the click at frame 1, is long gone; Escape follows
            // at 151.
            if (frame != 150) return;
            page = CurrentPage;
            line = TopLine;
        });
        headless::ScriptButton(1, true);
        headless::ScriptButton(2, false);
        ScriptEscapePress(151);
        ASSERT_EQ(RunProgram(WithKeptPlace(StartOptions{})), 0) << name;
        EXPECT_EQ(page, c.page) << name;
        EXPECT_EQ(line, c.line) << name;
        // The place written back is the corrected one: a kept line of last + 500 comes back as
        // last.
        EXPECT_EQ(headless::LastPlace().page, c.page) << name;
        EXPECT_EQ(headless::LastPlace().line, c.line) << name;
    }
}

TEST_F(Place, WithoutAKeptPlaceTheOptionsStandAsGiven) {
    StartOptions options;
    options.firstPage = 4;
    const StartOptions taken = WithKeptPlace(options);
    EXPECT_EQ(taken.firstPage, 4);
    // A first line of -1 asks for no particular line.
    EXPECT_EQ(taken.firstLine, -1);
}

// Each main-loop frame keeps the place: the page chosen from the click, its top until the switch has
// loaded it, then the line the wheel took it to.
TEST_F(Place, TheMainLoopKeepsThePageChosenAndItsFirstLineShown) {
    const int longest = LongestPage();
    // The button's position is read from HotspotTable below, before the program runs, so the table
    // has to be filled here.
    LoadHotspotRows();
    const int button = PageButton(longest);
    // The vector is indexed by frame number, and the run ends soon after the Escape at 260, within
    // its 300 entries. The -1 pairs stand for frames not recorded.
    std::vector<platform::Place> kept(300, platform::Place{-1, -1});
    int mainFrames = 0;
    headless::OnFrame([&](int frame, const std::uint32_t*) {
        // RainbowPhase is still 0 during the splash, so a nonzero value marks a main-loop frame.
        if (RainbowPhase != 0) ++mainFrames;
        kept[static_cast<std::size_t>(frame)] = headless::LastPlace();
    });
    headless::ScriptButton(1, true);
    headless::ScriptButton(2, false);
    headless::ScriptMouseMove(10, HotspotTable.x[button] + 2, HotspotTable.y[button] + 2);
    headless::ScriptButton(10, true);
    headless::ScriptButton(11, false);
    headless::ScriptMouseMove(11, 780, 590);
    headless::ScriptMouseMove(200, 400, 360);
    headless::ScriptWheel(200, -2);
    ScriptEscapePress(260);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(headless::PlacesKept(), mainFrames) << "once a main-loop frame";
    EXPECT_EQ(kept[5].page, 1);
    EXPECT_EQ(kept[5].line, 1) << "where loading puts the view";
    EXPECT_EQ(kept[30].page, longest) << "the page chosen, while the switch closes";
    EXPECT_EQ(kept[30].line, -1) << "where loading puts it";
    // The switch has finished loading by now, so the -1 has become a real line.
    EXPECT_EQ(kept[199].line, 1);
    EXPECT_EQ(kept[205].page, longest);
    EXPECT_EQ(kept[205].line, 7) << "two wheel steps towards the reader, three lines each";
}

}  // namespace
