// vornalis-preview --page N [--full] OUT.png: the interface showing page N at the top, as the program shows
// it once the reader has opened the page; with --full, the whole page as the page view draws it, in one
// tall picture.
// vornalis-preview --frame K --script FILE OUT.png: the K-th frame the program presents from its start,
// splash included, with the reader's input scripted in FILE (the format is in input_script.h).
// vornalis-preview --ticker OUT.png: the whole scroll text as the ticker draws it, in rows, for proofreading.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/driver.h"
#include "common/file_message.h"
#include "common/input_file.h"
#include "common/png_file.h"
#include "editor/export/issue_export.h"
#include "editor/preview/input_script.h"
#include "gfx/layout.h"
#include "gfx/screen.h"
#include "pages/content.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "platform/headless/headless.h"
#include "ticker/ticker.h"
#include "ui/pointer.h"

namespace {

constexpr int LinesPerScreen = 32;
constexpr int BoxWidth = TextBoxWidth + 1;
// The frame a page preview shows, and where the pointer rests: in the panel's corner, off every control.
constexpr int PageFrame = 150;
constexpr int RestX = 780;
constexpr int RestY = 590;

// Screenful by screenful: with the offset at 0, lines TopLine + 1 .. TopLine + 32 lie whole in the box.
std::vector<std::uint32_t> WholePage(int& height) {
    const int lines = PageLineCount > 0 ? PageLineCount - 1 : 0;
    height = lines * LinePitch;
    std::vector<std::uint32_t> page(static_cast<std::size_t>(BoxWidth) * static_cast<std::size_t>(height));
    for (int first = 0; first < lines; first += LinesPerScreen) {
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
        SubLineOffset = 0;
        DrawPageView(first);
        for (int row = 0; row < LinesPerScreen * LinePitch && first * LinePitch + row < height; ++row)
            std::memcpy(&page[static_cast<std::size_t>((first * LinePitch + row) * BoxWidth)],
                        &FrameBuffer[TextBoxX + (TextBoxY + row) * ScreenWidth], BoxWidth * sizeof(std::uint32_t));
    }
    return page;
}

// The scroll text row by row, each drawn by the ticker's own drawing in the colour in force where it starts.
std::vector<std::uint32_t> WholeTicker(int& width, int& height) {
    const std::vector<TickerRow> rows = TickerRows();
    width = TickerRowCells * TickerAdvance + 1;
    height = static_cast<int>(rows.size()) * LinePitch;
    std::vector<std::uint32_t> ticker(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
        TickerDrawColour = rows[r].colour;
        DrawTickerText(0, 0, rows[r].text.c_str(), 0, width - 1, 0, LinePitch - 1);
        for (int row = 0; row < LinePitch; ++row)
            std::memcpy(&ticker[(r * LinePitch + static_cast<std::size_t>(row)) * static_cast<std::size_t>(width)],
                        &FrameBuffer[row * ScreenWidth], static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
    return ticker;
}

// The reader skips the splash with a click, clicks the page's button and rests the pointer; by PageFrame
// the switch is over and every glow has faded.
void ScriptPageVisit(int page) {
    LoadHotspotRows();
    const int button = PageButton(page);
    headless::ScriptMouseMove(1, RestX, RestY);
    headless::ScriptButton(1, true);
    headless::ScriptButton(2, false);
    headless::ScriptMouseMove(10, HotspotTable.x[button] + HotspotTable.width[button] / 2,
                              HotspotTable.y[button] + HotspotTable.height[button] / 2);
    headless::ScriptButton(10, true);
    headless::ScriptButton(11, false);
    headless::ScriptMouseMove(11, RestX, RestY);
}

// The whole program from its start up to the given Present, whose frame it keeps; false when the program
// ends before it.
bool RunToFrame(int frame, std::vector<std::uint32_t>& pixels) {
    headless::SetFrameLimit(frame);
    headless::OnFrame([&pixels, frame](int n, const std::uint32_t* presented) {
        if (n == frame) pixels.assign(presented, presented + ScreenPixels);
    });
    try {
        RunProgram();
    } catch (const headless::FrameLimitExceeded&) {}
    return !pixels.empty();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: vornalis-preview --page N [--full] OUT.png\n"
                 "       vornalis-preview --frame K --script FILE OUT.png\n"
                 "       vornalis-preview --ticker OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int page = 0;
    int frame = 0;
    bool full = false;
    bool ticker = false;
    const char* script = nullptr;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool last = i + 1 == argc;
        if (std::strcmp(argv[i], "--page") == 0 && !last) {
            if (!WholeNumber(argv[++i], page) || page < 1 || page > PageCount) return Usage();
        } else if (std::strcmp(argv[i], "--frame") == 0 && !last) {
            if (!WholeNumber(argv[++i], frame) || frame < 1 || frame > MaxScriptFrame) return Usage();
        } else if (std::strcmp(argv[i], "--script") == 0 && !last) {
            script = argv[++i];
        } else if (std::strcmp(argv[i], "--full") == 0) {
            full = true;
        } else if (std::strcmp(argv[i], "--ticker") == 0) {
            ticker = true;
        } else if (argv[i][0] != '-' && out == nullptr) {
            out = argv[i];
        } else {
            return Usage();
        }
    }
    const bool pageMode = page != 0 && frame == 0 && script == nullptr && !ticker;
    const bool frameMode = page == 0 && frame != 0 && script != nullptr && !full && !ticker;
    const bool tickerMode = ticker && page == 0 && frame == 0 && script == nullptr && !full;
    if (out == nullptr || pageMode + frameMode + tickerMode != 1) return Usage();

    headless::Reset();
    std::vector<std::uint32_t> pixels;
    int width = ScreenWidth;
    int height = ScreenHeight;
    if (tickerMode) {
        StartUp();
        pixels = WholeTicker(width, height);
    } else if (full) {
        StartUp();
        ShownPage = page;
        LoadPage(page);
        pixels = WholePage(height);
        width = BoxWidth;
    } else {
        if (pageMode) {
            ScriptPageVisit(page);
            frame = PageFrame;
        } else {
            std::vector<std::string> lines;
            InputProblem problem;
            std::string error;
            if (!ReadTextFile(script, ScriptBound, lines, problem)) {
                PrintFileError(script, problem.line, problem.message);
                return 2;
            }
            if (!ScriptInput(script, lines, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
        }
        if (!RunToFrame(frame, pixels)) {
            std::fprintf(stderr, "vornalis-preview: the program ended at frame %d, before frame %d\n",
                         headless::PresentCount(), frame);
            return 1;
        }
    }
    std::string problem;
    if (height == 0) problem = "cannot be written: the picture is empty";
    if (!problem.empty() || !WritePng(out, pixels.data(), width, height, problem)) {
        PrintFileError(out, 0, problem);
        return 1;
    }
    return 0;
}
