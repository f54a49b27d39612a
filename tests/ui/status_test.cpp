// The status window's lines and the selection marks.
#include "ui/status.h"

#include <string>
#include <vector>

#include "gfx/blend.h"
#include "pages/content_data.h"
#include "support/program_state.h"
#include "ui/pointer.h"

namespace {

// Checks the status window mainly by comparing the whole frame buffer with a picture drawn line by
// line through the same DrawText. Both start from this plain colour, so a line that is missing,
// misplaced or in another tint makes them differ, while the shapes of the letters are not tested.
// The selection marks are checked over black instead, by the colour at two corners of a marked
// hotspot and by the number of pixels left untouched.
constexpr std::uint32_t Panel = 0x00102040u;

class StatusTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        InitFontTables();
        LoadHotspotRows();
        FillTuneTexts();
        std::copy(std::begin(PageNameSourceTable), std::end(PageNameSourceTable), std::begin(PageNameTable));
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Panel);
    }
    // The panel as the given lines (y, text, tint) draw it.
    static std::vector<std::uint32_t> Expected(const std::vector<std::tuple<int, std::string, int>>& lines) {
        // The frame buffer is put back at the end because C++ leaves open whether Shown() or
        // Expected() runs first inside EXPECT_EQ; without that, Shown() could return the picture
        // drawn here.
        const std::vector<std::uint32_t> saved(FrameBuffer, FrameBuffer + ScreenPixels);
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Panel);
        for (const auto& [y, text, tint] : lines) DrawText(266, y, text.c_str(), 266, 511, 61, 150, tint);
        std::vector<std::uint32_t> expected(FrameBuffer, FrameBuffer + ScreenPixels);
        std::copy(saved.begin(), saved.end(), FrameBuffer);
        return expected;
    }
    static std::vector<std::uint32_t> Shown() {
        return std::vector<std::uint32_t>(FrameBuffer, FrameBuffer + ScreenPixels);
    }
};

TEST_F(StatusTest, NamesThePageTheTuneItsComposerAndTheTime) {
    headless::SetTimeOfDay({9, 5, 0});
    DrawStatusWindow();
    EXPECT_EQ(Shown(), Expected({{61, "VIEWING:", 10},
                                 {74, "Editorial.", 9},
                                 {87, "MODULE PLAYING:", 10},
                                 {101, TuneTable[1].title, 9},
                                 {114, "COMPOSED BY:", 10},
                                 {127, TuneTable[1].composer, 9},
                                 {141, "SYSTEM TIME: 09:05:00", 10}}));
}

TEST_F(StatusTest, MutedShowsTheNoticeWithoutComposer) {
    MuteState = 1;
    CurrentPage = 7;
    headless::SetTimeOfDay({23, 59, 59});
    for (int frame = 0; frame < 60; ++frame) platform::Present(FrameBuffer);  // a second later: midnight
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Panel);
    DrawStatusWindow();
    // The composer's rows, 114 and 127, are left out, and since the whole screen is compared they
    // must stay plain panel; the time keeps its place at 141.
    EXPECT_EQ(Shown(), Expected({{61, "VIEWING:", 10},
                                 {74, "Yearly Overview.", 9},
                                 {87, "MODULE PLAYING:", 10},
                                 {101, "Sound is switched off.", 9},
                                 {141, "SYSTEM TIME: 00:00:00", 10}}));
}

TEST_F(StatusTest, ATuneNotHeardIsSaidSoInsteadOfNamed) {
    TuneUnheard = true;
    DrawStatusWindow();
    EXPECT_EQ(Shown(), Expected({{61, "VIEWING:", 10},
                                 {74, "Editorial.", 9},
                                 {87, "MODULE PLAYING:", 10},
                                 {101, "This tune cannot be played.", 9},
                                 {141, "SYSTEM TIME: 12:00:00", 10}}));
}

TEST_F(StatusTest, LinesAreCutAtThePanelsRightEdgeAndBottom) {
    PageNameTable[1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters: 27 whole and 3 columns of the 28th
    DrawStatusWindow();
    for (int y = 74; y < 86; ++y) {
        for (int x = 512; x < 560; ++x) ASSERT_EQ(FrameBuffer[x + 800 * y], Panel) << x << "," << y;
    }
    // The panel has 246 columns, 266 to 511, and a character takes 9: 27 x 9 = 243, so the 28th
    // starts at 509 and 3 of its columns fit.
    bool inkIn28th = false;
    for (int y = 74; y < 86; ++y)
        for (int x = 509; x <= 511; ++x) inkIn28th |= FrameBuffer[x + 800 * y] != Panel;
    EXPECT_TRUE(inkIn28th) << "the 28th character, '1', shows its first columns";
    // The time line starts at row 141 and drawing ends at row 150, so 10 of its rows show; row 60
    // lies just above the first line.
    for (int x = 266; x < 512; ++x) {
        EXPECT_EQ(FrameBuffer[x + 800 * 151], Panel) << "the time line's last rows are cut";
        EXPECT_EQ(FrameBuffer[x + 800 * 60], Panel);
    }
}

TEST_F(StatusTest, MarksTheSelectedPageTuneAndMute) {
    struct Case {
        int page, tune, mute;
        std::vector<std::pair<int, std::uint32_t>> marked;  // hotspot, colour
    };
    const std::uint32_t page = 0x002E0F0Fu, bright = 0x004A1717u, tune = 0x00421717u;  // alpha 100 over black
    const auto tab = [](int n) { return FirstTuneTab + n - 1; };
    // Pages 1 and 10 are marked on the hotspot of the same number, 11 and 12 on their buttons in
    // the brighter colour; muting adds a mark and leaves the tune's tab marked.
    const Case cases[] = {{1, 1, 0, {{1, page}, {tab(1), tune}}},
                          {10, 4, 1, {{10, page}, {MuteTab, bright}, {tab(4), tune}}},
                          {11, 2, 0, {{InterviewButton, bright}, {tab(2), tune}}},
                          {12, 3, 0, {{HelpButton, bright}, {tab(3), tune}}}};
    for (const Case& c : cases) {
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
        CurrentPage = c.page;
        CurrentTune = c.tune;
        MuteState = c.mute;
        DrawSelectionMarks();
        int area = 0;
        for (const auto& [hotspot, colour] : c.marked) {
            const int x = HotspotTable.x[hotspot], y = HotspotTable.y[hotspot];
            const int w = HotspotTable.width[hotspot], h = HotspotTable.height[hotspot];
            EXPECT_EQ(FrameBuffer[x + 800 * y], colour) << "hotspot " << hotspot;
            EXPECT_EQ(FrameBuffer[x + w + 800 * (y + h)], colour) << "hotspot " << hotspot;
            // x + w and y + h are the last column and row, hence the + 1: a hotspot over columns
            // 72 to 241 and rows 58 to 75 has 170 x 18 = 3060 pixels.
            area += (w + 1) * (h + 1);
        }
        // 480000 is 800 x 600. Adding up the areas relies on the marked hotspots not overlapping.
        EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), 0u), 480000 - area) << "page " << c.page;
    }
}

}  // namespace
