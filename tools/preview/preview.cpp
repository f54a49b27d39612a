// vornalis-preview --page N [--full] OUT.png: the interface showing page N at the top, as the program draws
// it once the splash has gone; with --full, the whole page as the page view draws it, in one tall picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/splash.h"
#include "gfx/screen.h"
#include "pages/content.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "platform/framebuffer_window.h"
#include "platform/headless/headless.h"
#include "tools/png/png_file.h"
#include "ui/pointer.h"

namespace {

constexpr int LinePitch = 12;
constexpr int LinesPerScreen = 32;
constexpr int BoxWidth = TextBoxWidth + 1;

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

}  // namespace

int main(int argc, char** argv) {
    int page = 0;
    bool full = false;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) page = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--full") == 0) full = true;
        else out = argv[i];
    }
    if (page < 1 || page > 12 || out == nullptr) {
        std::fprintf(stderr, "usage: vornalis-preview --page N [--full] OUT.png\n");
        return 2;
    }
    headless::Reset();
    StartUp();
    DissolveStep = 100;
    CurrentPage = ShownPage = page;
    LoadPage(page);
    // The pointer rests in the text box's corner, as far out of the way as it gets, and the glows have faded.
    headless::ScriptMouseMove(1, 750, 553);
    platform::Present(FrameBuffer);
    for (int i = 1; i <= HotspotCount; ++i) HotspotTable.glow[i] = 0;
    bool written = false;
    if (full) {
        int height = 0;
        const std::vector<std::uint32_t> pixels = WholePage(height);
        written = height > 0 && WritePng(out, pixels.data(), BoxWidth, height);
    } else {
        DrawMainFrame();
        written = WritePng(out, FrameBuffer, ScreenWidth, ScreenHeight);
    }
    if (!written) {
        std::fprintf(stderr, "vornalis-preview: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
