// desktop_screen FRAME.png WIDTH HEIGHT OUT.png: the frame as the desktop program shows it on a display of
// WIDTH x HEIGHT pixels, placed and scaled as on its window's surface, black around it; what the web
// edition's screenshots are held against.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/png_file.h"
#include "platform/common/displayed_picture.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: desktop_screen FRAME.png WIDTH HEIGHT OUT.png\n");
        return 2;
    }
    std::vector<std::uint32_t> frame;
    int width = 0;
    int height = 0;
    const int displayWidth = std::atoi(argv[2]);
    const int displayHeight = std::atoi(argv[3]);
    if (!ReadPng(argv[1], frame, width, height) || displayWidth <= 0 || displayHeight <= 0) {
        std::fprintf(stderr, "desktop_screen: %s cannot be read, or the display's size is wrong\n", argv[1]);
        return 1;
    }
    platform::DisplayedPicture displayed;
    displayed.Open(width, height);
    displayed.Place(displayWidth, displayHeight);
    const platform::Fit& fit = displayed.Placed();
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(displayWidth) * static_cast<std::size_t>(displayHeight),
                                      0);
    displayed.Show(frame.data(), true, screen.data() + static_cast<std::ptrdiff_t>(fit.y) * displayWidth + fit.x,
                   displayWidth);
    std::string problem;
    if (WritePng(argv[4], screen.data(), displayWidth, displayHeight, problem)) return 0;
    std::fprintf(stderr, "desktop_screen: %s: %s\n", argv[4], problem.c_str());
    return 1;
}
