// vornalis-preview against the headless program itself: the pictures it writes are frames the program
// presents, pixel for pixel.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/png_file.h"
#include "editor/export/issue_export.h"
#include "editor/preview/input_script.h"
#include "pages/content_data.h"
#include "support/program_state.h"

namespace {

// Runs the preview tool as a separate process and compares the PNG it writes with frames that the
// program, linked into this test, presents under the same input. The fixture's helpers carry the
// data: Script writes the input file, Tool runs the command and collects its status and output,
// Png reads the picture back, and ProgramFrames plays the program in-process. The in-process run
// works on global state, so a test that compares frames in a loop first calls headless::Reset and
// ResetProgramState, then scripts the input, and only then runs. The other tests check the tool's
// refusals by exit status and exact message.
constexpr int PageFrame = 150;
// The pointer is parked here after the click on a page button. The page test then expects a glow
// of 0 for each hotspot, so the point must not keep one of them lit.
constexpr int RestX = 780;
constexpr int RestY = 590;

// Pixels lie row by row without padding, so the pixel at (x, y) is pixels[x + y * width].
struct Picture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

// The status is the tool's exit code, or -1 when it did not exit normally; the output holds stdout
// and stderr in one string.
struct Outcome {
    int status;
    std::string output;
};

class Preview : public ProgramTest {
protected:
    // The running test's name is part of the path, so two tests do not overwrite each other's
    // files. Within one test the same name gives the same path, and a later run replaces the
    // earlier file.
    std::string Path(const std::string& name) const {
        return ::testing::TempDir() + "preview-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               "-" + name;
    }

    // The tool with the given arguments, its exit status and what it printed.
    Outcome Tool(const std::string& arguments) const {
        const std::string log = Path("log");
        // 2>&1 stands after the redirection to the log, so error messages land in the same file as
        // normal output.
        const int status =
            std::system((std::string(VORNALIS_PREVIEW) + " " + arguments + " >" + log + " 2>&1").c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        // std::system returns a wait status in which the exit code is packed, so it can't be
        // compared with 0, 1 or 2 directly. The -1 for an abnormal end equals none of the statuses
        // the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    Picture Png(const std::string& path) const {
        Picture picture;
        // ASSERT_TRUE can't be used in a function that returns a value, so a failed read is
        // recorded as a failure and the picture is still returned.
        EXPECT_TRUE(ReadPng(path.c_str(), picture.pixels, picture.width, picture.height)) << path;
        return picture;
    }

    std::string Script(const std::string& text) const {
        std::string path = Path("script.txt");
        // The stream is a temporary: it closes at the end of this statement, so the text is on
        // file before the path is handed to the tool.
        std::ofstream(path) << text;
        return path;
    }

    // Frames `frame` - 1 and `frame` of a run of the program with whatever input is scripted; fewer when
    // the program ends before.
    std::vector<std::vector<std::uint32_t>> ProgramFrames(int frame) {
        std::vector<std::vector<std::uint32_t>> frames;
        // The limit is the wanted frame itself, so the run goes no further than the picture needs.
        headless::SetFrameLimit(frame);
        headless::OnFrame([&frames, frame](int n, const std::uint32_t* pixels) {
            // The range constructor copies the pixels out, so each kept frame stays as it was
            // presented. With `frame` 150, frames 149 and 150 are kept; a program that ends at 149
            // leaves one entry, which the callers' size check catches.
            if (n >= frame - 1) frames.emplace_back(pixels, pixels + ScreenPixels);
        });
        // The run has two normal ends: RunProgram returns when the program quits by itself, or the
        // frame limit throws. Both leave the collected frames to be returned.
        try {
            RunProgram();
        } catch (const headless::FrameLimitExceeded&) {}
        return frames;
    }
};

// Where on each page's button the reader clicks: the ten page buttons, then the interview and help buttons.
constexpr int ButtonPointTable[PageCount + 1][2] = {{0, 0},     {156, 66}, {156, 85}, {156, 105}, {156, 124},
                                                    {156, 144}, {623, 66}, {623, 85}, {623, 104}, {623, 123},
                                                    {623, 143}, {388, 7},  {709, 51}};

TEST_F(Preview, PagePreviewIsTheFrameAfterOpeningThePageAndLettingTheGlowsFade) {
    for (int page = 1; page <= PageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::string png = Path("page.png");
        ASSERT_EQ(Tool("--page " + std::to_string(page) + " " + png).status, 0);
        const Picture preview = Png(png);
        ASSERT_EQ(preview.width, ScreenWidth);
        ASSERT_EQ(preview.height, ScreenHeight);

        // Input and program state left by the page before must go before new input is scripted;
        // otherwise this run would not start from the same point as the tool's fresh process.
        headless::Reset();
        ResetProgramState();
        // Escape at frame 2 ends the splash after Present 3, as the preview's click does, so the main loop
        // (and with it the ticker and the rainbow) starts at the same frame.
        ScriptEscapePress(2);
        // Entry 0 of the table is a filler because pages count from 1: page 3 clicks at (156,
        // 105). The button goes down at frame 40 and up at 45, and the pointer leaves at 46, which
        // gives the glows 104 frames to fade before frame 150.
        headless::ScriptMouseMove(40, ButtonPointTable[page][0], ButtonPointTable[page][1]);
        headless::ScriptButton(40, true);
        headless::ScriptButton(45, false);
        headless::ScriptMouseMove(46, RestX, RestY);
        const std::vector<std::vector<std::uint32_t>> frames = ProgramFrames(PageFrame);
        // Two frames mean that the run reached PageFrame; only then is the last one the frame to
        // compare.
        ASSERT_EQ(frames.size(), 2u);
        const std::vector<std::uint32_t>& frame = frames.back();
        // The checks on the program's state show that the click opened the intended page and that
        // the animation and glows are over. Without them, two equal pictures of an unopened page
        // would pass.
        EXPECT_EQ(CurrentPage, page);
        EXPECT_EQ(ShownPage, page);
        EXPECT_EQ(PageAnimState, 0);
        for (int i = 1; i <= HotspotCount; ++i) EXPECT_EQ(HotspotTable.glow[i], 0) << "hotspot " << i;
        // Counting the differing pixels gives a number in the failure message, which tells a stray
        // pixel from a wholly different picture.
        int differing = 0;
        for (int i = 0; i < ScreenPixels; ++i)
            differing += preview.pixels[static_cast<std::size_t>(i)] != frame[static_cast<std::size_t>(i)];
        EXPECT_EQ(differing, 0);
    }
}

// The whole page, drawn screenful by screenful, starts with what the opened page shows in its box; only
// the rainbow rules, whose phase moves every frame, may differ.
TEST_F(Preview, FullPageHoldsWhatTheOpenedPageShows) {
    for (int page = 1; page <= PageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::string screenPng = Path("screen.png");
        const std::string fullPng = Path("full.png");
        ASSERT_EQ(Tool("--page " + std::to_string(page) + " " + screenPng).status, 0);
        ASSERT_EQ(Tool("--page " + std::to_string(page) + " --full " + fullPng).status, 0);
        const Picture screen = Png(screenPng);
        const Picture full = Png(fullPng);
        // The source table gives the text lines behind the picture, from which the expected height
        // and the lines to leave out are worked out.
        const PageSource& source = PageSourceTable[page];
        ASSERT_EQ(full.width, TextBoxWidth + 1);
        ASSERT_EQ(full.height, (source.count - 2) * 12) << "every line from 1 to the one before <END>";
        // The opened page has TopLine 1 and SubLineOffset 1: line i has its top at row 158 + 12 * (i - 1).
        int differing = 0;
        // Both loops include their last value, which is why the full picture is TextBoxWidth + 1
        // pixels wide.
        for (int y = TextBoxY; y <= TextBoxY + TextBoxHeight; ++y) {
            const int row = y - 158;
            // All 12 rows of an <H6> line are left out, because the two pictures may catch the
            // rainbow at different phases.
            if (std::string(source.lines[row / 12 + 1]) == "<H6>") continue;
            for (int x = 0; x <= TextBoxWidth; ++x)
                differing += screen.pixels[static_cast<std::size_t>(TextBoxX + x + y * ScreenWidth)] !=
                             full.pixels[static_cast<std::size_t>(x + row * full.width)];
        }
        EXPECT_EQ(differing, 0);
    }
}

// The scroll text row by row as the ticker draws it: a code hides in three black cells and colours what follows.
TEST_F(Preview, TickerPictureIsTheScrollTextRowByRowInItsColours) {
    constexpr int FullInk = 7;
    const std::string png = Path("ticker.png");
    ASSERT_EQ(Tool("--ticker " + png).status, 0);
    const Picture picture = Png(png);
    // The tool ran in its own process and left no state here, so the program is started up before
    // its ticker rows are read for comparison.
    StartUp();
    const std::vector<TickerRow> rows = TickerRows();
    ASSERT_EQ(picture.width, TickerRowCells * TickerAdvance + 1);
    ASSERT_EQ(picture.height, static_cast<int>(rows.size()) * 12);
    // Counts the pixels of one colour in one character cell, TickerAdvance wide and 12 high. Only
    // the low 24 bits are compared, so the top byte of a pixel has no say.
    const auto cellHas = [&](int row, std::size_t cell, std::uint32_t ink) {
        int found = 0;
        for (int y = row * 12; y < row * 12 + 12; ++y)
            for (int x = static_cast<int>(cell) * TickerAdvance;
                 x < static_cast<int>(cell) * TickerAdvance + TickerAdvance; ++x)
                found +=
                    (picture.pixels[static_cast<std::size_t>(x + y * picture.width)] & 0xFFFFFF) == (ink & 0xFFFFFF);
        return found;
    };
    const std::string& first = rows[0].text;
    // The checks below address cells by their place in this opening text, so the test stops here
    // if the text begins otherwise.
    ASSERT_EQ(first.rfind("{W}Hello", 0), 0u) << first;
    // The sum equals the whole area of three cells, so not one pixel of the code may be lit.
    EXPECT_EQ(cellHas(0, 0, 0) + cellHas(0, 1, 0) + cellHas(0, 2, 0), 3 * TickerAdvance * 12)
        << "the code is three black cells";
    EXPECT_GT(cellHas(0, 3, ColourVariantTable[FullInk][1]), 0) << "H in white";
    // A code's characters take up cells too, so an offset in the row's text is also a cell number
    // and needs no correction for the codes before it.
    const std::size_t vornalis = first.find("VORNALIS");
    ASSERT_NE(vornalis, std::string::npos);
    EXPECT_GT(cellHas(0, vornalis, ColourVariantTable[FullInk][6]), 0) << "V in yellow";
    // No white pixel in the same cell shows that the new colour replaced the old one rather than
    // being mixed with it.
    EXPECT_EQ(cellHas(0, vornalis, ColourVariantTable[FullInk][1]), 0);
    // Every row starts in the colour in force: find a row that starts with a letter in another colour than white.
    bool coloured = false;
    // Row 0 has no row before it to inherit from, so the search starts at 1. Rows that begin with
    // a space or a code are passed over, since their first cell has no ink to test.
    for (std::size_t r = 1; r < rows.size() && !coloured; ++r)
        if (rows[r].colour != 1 && rows[r].text[0] != ' ' && rows[r].text[0] != '{') {
            EXPECT_GT(cellHas(static_cast<int>(r), 0, ColourVariantTable[FullInk][rows[r].colour]), 0) << rows[r].text;
            coloured = true;
        }
    EXPECT_TRUE(coloured) << "some row starts in a colour carried from the row before";
}

TEST_F(Preview, ScriptedFrameIsTheProgramsFrame) {
    // Each case holds the same input twice, as script text for the tool and as calls for the
    // program here; a change to one needs the same change to the other.
    struct Case {
        const char* name;
        const char* script;
        int frame;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"the splash dissolving in, untouched", "# nothing\n", 200, [] {}},
        {"the chart opened, turned with the wheel and scrolled with a key",
         "1 press  # ends the splash\n2 release\n10 move 150 87\n10 press\n11 release\n11 move 400 400\n"
         "150 wheel -3\n160 key down down\n175 key down up\n",
         180,
         [] {
             // Frame 11 has both a release and a move. The calls keep the script's order within
             // the frame, so the release comes while the pointer is still on the button.
             headless::ScriptButton(1, true);
             headless::ScriptButton(2, false);
             headless::ScriptMouseMove(10, 150, 87);
             headless::ScriptButton(10, true);
             headless::ScriptButton(11, false);
             headless::ScriptMouseMove(11, 400, 400);
             headless::ScriptWheel(150, -3);
             headless::ScriptKey(160, platform::VkDown, true);
             headless::ScriptKey(175, platform::VkDown, false);
         }},
        {"push scrolling held, events out of order",
         "60 move 400 480\n40 press\n20 key escape up\n20 move 400 300\n19 key escape down\n", 70,
         [] {
             // The script lists its events as 60, 40, 20, 20, 19, while these calls run from 19 up
             // to 60; equal pictures show that the order of the lines does not matter. The one
             // call stands for the two key lines, Escape down at 19 and up at 20.
             ScriptEscapePress(19);
             headless::ScriptMouseMove(20, 400, 300);
             headless::ScriptButton(40, true);
             headless::ScriptMouseMove(60, 400, 480);
         }},
        {"a click late in the splash fades it out over the interface", "250 press\n251 release\n260 key up down\n", 262,
         [] {
             headless::ScriptButton(250, true);
             headless::ScriptButton(251, false);
             headless::ScriptKey(260, platform::VkUp, true);
         }},
        {"the wheel turned away from the reader in the splash, then the exit tab pressed: the last frame",
         "5 wheel 2\n6 move 30 65\n6 press\n", 8,
         [] {
             headless::ScriptWheel(5, 2);
             // Move and press share frame 6, and the move comes first so that the press lands at
             // (30, 65).
             headless::ScriptMouseMove(6, 30, 65);
             headless::ScriptButton(6, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = Path("frame.png");
        const Outcome outcome =
            Tool("--frame " + std::to_string(c.frame) + " --script " + Script(c.script) + " " + png);
        ASSERT_EQ(outcome.status, 0) << outcome.output;
        const Picture picture = Png(png);
        ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(ScreenPixels));

        // The cases run one after another in this process, so the input and state of the last one
        // are cleared before the next is scripted.
        headless::Reset();
        ResetProgramState();
        c.input();
        const std::vector<std::vector<std::uint32_t>> frames = ProgramFrames(c.frame);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_NE(frames[0], frames[1]) << "the frame before looks different, so an early or late frame would show";
        // Comparing inside EXPECT_TRUE keeps pixel values out of the failure message.
        EXPECT_TRUE(picture.pixels == frames[1]);
    }
}

TEST_F(Preview, BadScriptLinesNameTheFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Every key of platform/key_names.h, in its order.
    const char* const keyUsage =
        "'key' takes a key (up, down, pageup, pagedown, space, home, end or escape), then down or up";
    // Many cases sit just outside a limit: frames 0 and 1000001, column 800, row -1, wheel steps 0
    // and -1001. Frame 99999999999 does not fit in 32 bits, and must be refused rather than
    // wrapped into range.
    const Case cases[] = {
        {"0 press", "'0' is not a frame; frames count from 1 to 1000000"},
        {"-3 press", "'-3' is not a frame; frames count from 1 to 1000000"},
        {"1x press", "'1x' is not a frame; frames count from 1 to 1000000"},
        {"1000001 press", "'1000001' is not a frame; frames count from 1 to 1000000"},
        {"99999999999 press", "'99999999999' is not a frame; frames count from 1 to 1000000"},
        {"12", "an event must follow the frame"},
        {"5 click", "unknown event 'click'; events are move, press, release, wheel and key"},
        {"5 MOVE 1 1", "unknown event 'MOVE'; events are move, press, release, wheel and key"},
        {"5 move 800 10", "'move' takes a column 0..799 and a row 0..599"},
        {"5 move 10 -1", "'move' takes a column 0..799 and a row 0..599"},
        {"5 move 10", "'move' takes a column 0..799 and a row 0..599"},
        {"5 move 10 20 30", "'move' takes a column 0..799 and a row 0..599"},
        {"5 press now", "'press' takes nothing after it"},
        {"5 release 1", "'release' takes nothing after it"},
        {"5 wheel 0", "'wheel' takes 1 to 1000 steps, or -1 to -1000"},
        {"5 wheel", "'wheel' takes 1 to 1000 steps, or -1 to -1000"},
        {"5 wheel 1.5", "'wheel' takes 1 to 1000 steps, or -1 to -1000"},
        {"3 wheel 2147483647", "'wheel' takes 1 to 1000 steps, or -1 to -1000"},
        {"3 wheel -1001", "'wheel' takes 1 to 1000 steps, or -1 to -1000"},
        {"5 key left down", keyUsage},
        {"5 key up pressed", keyUsage},
        {"5 key escape", keyUsage},
    };
    for (const Case& c : cases) {
        const std::string script = Script(std::string("# a reader\n\n") + c.line + "  # of line 3\n9 press\n");
        const Outcome outcome = Tool("--frame 10 --script " + script + " " + Path("bad.png"));
        EXPECT_EQ(outcome.status, 2) << c.line;
        // The whole output is compared, so one message and nothing else may be printed.
        EXPECT_EQ(outcome.output, script + ":3: " + c.message + "\n") << c.line;
    }
}

// Each line is bounded, and so is the whole script: a hundred lines that each turn the wheel a thousand
// steps are all it may turn, however short each line.
TEST_F(Preview, ScriptsBoundTheWheelStepsOfTheWholeRun) {
    std::string lines;
    // 100000 / 1000 gives 100 lines that together turn exactly the permitted total, which must
    // still be accepted.
    for (int line = 1; line <= MaxScriptWheelSteps / MaxWheelSteps; ++line) lines += "3 wheel 1000\n";
    const std::string png = Path("wheel.png");
    EXPECT_EQ(Tool("--frame 5 --script " + Script(lines) + " " + png).status, 0);
    // One step more in the other direction must be refused: the limit adds up the sizes of the
    // turns. A signed sum would be 99999 and would pass.
    const std::string script = Script(lines + "4 wheel -1\n");
    const Outcome outcome = Tool("--frame 5 --script " + script + " " + png);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, script + ":" + std::to_string(MaxScriptWheelSteps / MaxWheelSteps + 1) +
                                  ": the wheel turns more than 100000 steps in the script\n");
}

// A NUL or another control character in a script shows in the message as its code, where it would cut the
// message short or hide; a lone CR is named, where it would make one long line of the script.
TEST_F(Preview, ScriptMessagesShowControlCharactersAndNameALoneCr) {
    const struct {
        // A std::string is needed because the first text contains a NUL. Its length of 8 counts "5
        // cl", the NUL, "ck" and the line end; a plain C string would stop after 4 characters.
        std::string text;
        // An empty message means that the script is accepted with status 0 and no output, as with
        // the last text, which has a byte order mark and CR LF line ends.
        std::string message;
    } cases[] = {
        {std::string("5 cl\0ck\n", 8),
         ":1: unknown event 'clU+0000ck'; events are move, press, release, wheel and key"},
        {"5 \x1b[2Jpress\n", ":1: unknown event 'U+001B[2Jpress'; events are move, press, release, wheel and key"},
        {"1 press\r2 release\r", ":1: a lone CR (carriage return); lines end in LF or CR LF, not in CR alone"},
        {"\xEF\xBB\xBF"
         "1 press\r\n2 release\r\n",
         ""},
    };
    for (const auto& c : cases) {
        const std::string script = Script(c.text);
        const Outcome outcome = Tool("--frame 5 --script " + script + " " + Path("shown.png"));
        EXPECT_EQ(outcome.status, c.message.empty() ? 0 : 2) << c.message;
        EXPECT_EQ(outcome.output, c.message.empty() ? "" : script + c.message + "\n");
    }
}

TEST_F(Preview, RunsThatCannotGiveTheirPictureSayWhy) {
    struct Case {
        std::string arguments;
        int status;
        std::string output;  // empty: the usage
    };
    const std::string png = Path("none.png");
    // The Escape press at frame 2 ends the splash and the one at 6 ends the program. The key goes
    // up at 3 so that the second press is a new one.
    const std::string ending = Script("2 key escape down\n3 key escape up\n6 key escape down\n");
    // Path only builds a name, and this test writes no file under it.
    const std::string missing = Path("missing.txt");
    // Status 1 is for a valid request whose run ends too early; status 2 is for arguments or
    // scripts that are refused.
    const Case cases[] = {
        {"--frame 50 --script " + ending + " " + png, 1,
         "vornalis-preview: the program ended at frame 6, before frame 50\n"},
        {"--frame 5 --script " + missing + " " + png, 2, missing + ": does not exist\n"},
        {"--page 13 " + png, 2, ""},
        {"--page 0 " + png, 2, ""},
        {"--page 3", 2, ""},
        {"--page 3 --frame 5 " + png, 2, ""},
        {"--frame 5 " + png, 2, ""},
        {"--frame 0 --script " + ending + " " + png, 2, ""},
        {"--frame 1000001 --script " + ending + " " + png, 2, ""},
        {"--frame 5 --script " + ending + " --full " + png, 2, ""},
        {"--page 3 one.png two.png", 2, ""},
        {"--ticker --page 3 " + png, 2, ""},
        {"--ticker --full " + png, 2, ""},
        {"--ticker", 2, ""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Tool(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments;
        // For the usage only the beginning is compared, so its details may change without touching
        // this test.
        if (!c.output.empty())
            EXPECT_EQ(outcome.output, c.output) << c.arguments;
        else
            EXPECT_EQ(outcome.output.rfind("usage: vornalis-preview", 0), 0u) << c.arguments << ": " << outcome.output;
    }
    // The same script succeeds at frame 6, so what fails in the first case is the distance to
    // frame 50, not the script.
    EXPECT_EQ(Tool("--frame 6 --script " + ending + " " + png).status, 0)
        << "the frame of the Escape press is the last";
}

}  // namespace
