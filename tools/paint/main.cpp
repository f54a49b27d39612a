// paint BACKGROUND.bmp SPLASH.bmp FONT.bin PAGE_NAMES.txt ISSUE_NAME.txt [PREVIEW_DIR]: paints the interface
// background and the splash picture as the program's 800 x 600 24-bit BMP files, with the pages' names on the
// buttons and the issue's month on the splash and the deck; with PREVIEW_DIR, PNG copies of both there too.
// Errors name file:line and stop the build; nothing is written then.
// paint --icons DIR: the program's icon in DIR: icon-16.png .. icon-256.png, RGBA PNG files at each size;
// vornalis.ico, all six in one Windows icon; icon-64.rgba, the 64-pixel icon as raw bytes, 4 a pixel (red, green,
// blue, alpha, not premultiplied), rows from the top, for the window.
#include <cstdio>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/file_message.h"
#include "common/png_file.h"
#include "common/write_if_changed.h"
#include "icon.h"
#include "image_files.h"
#include "inputs.h"
#include "interface.h"
#include "splash.h"

namespace {

int Report(const Diagnostics& diagnostics) {
    for (const Diagnostic& d : diagnostics.entries) std::fprintf(stderr, "%s\n", FormatDiagnostic(d).c_str());
    return diagnostics.HasErrors() ? 1 : 0;
}

// Writes an output, or says why it cannot be written.
bool Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string problem;
    if (WriteIfChanged(path, bytes, problem)) return true;
    PrintFileError(path, 0, problem);
    return false;
}

int PaintIcons(const std::string& dir) {
    std::vector<RgbaImage> icons;
    for (int size : IconSizeTable) icons.push_back(PaintIcon(size));
    bool written = true;
    for (const RgbaImage& icon : icons) {
        const std::vector<unsigned char> png = EncodePng(icon);
        written = written && !png.empty() && Write(dir + "/icon-" + std::to_string(icon.size) + ".png", png);
        if (icon.size == WindowIconSize)
            written = written && Write(dir + "/icon-" + std::to_string(icon.size) + ".rgba",
                                       std::vector<unsigned char>(icon.rgba.begin(), icon.rgba.end()));
    }
    written = written && Write(dir + "/vornalis.ico", EncodeIco(icons));
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") return PaintIcons(argv[2]);
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr,
                     "usage: paint BACKGROUND.bmp SPLASH.bmp FONT.bin PAGE_NAMES.txt ISSUE_NAME.txt [PREVIEW_DIR]\n");
        return 2;
    }
    const std::string namesFile = argv[4];
    const std::string issueFile = argv[5];
    Diagnostics diagnostics;
    GlyphStrip font;
    ReadFontStrip(argv[3], font, diagnostics);
    const std::vector<PageName> names = ReadPageNames(namesFile, diagnostics);
    const std::string issue = ReadIssueName(issueFile, diagnostics);
    if (diagnostics.HasErrors()) return Report(diagnostics);

    const std::vector<std::uint32_t> background = PaintInterface(font, names, namesFile, issue, issueFile, diagnostics);
    const std::vector<std::uint32_t> splash = PaintSplash(issue, issueFile, diagnostics);
    if (diagnostics.HasErrors()) return Report(diagnostics);

    // The program's two files differ in their resolution and in two bytes after the splash's rows.
    if (!Write(argv[1], EncodeBmp(background, 2835, 0)) || !Write(argv[2], EncodeBmp(splash, 2834, 2))) return 1;
    if (argc == 7) {
        const std::string dir = std::string(argv[6]) + "/";
        for (const auto& [name, pixels] :
             {std::pair{"background.png", &background}, std::pair{"splash.png", &splash}}) {
            std::string problem;
            if (!WritePng(dir + name, pixels->data(), ScreenWidth, ScreenHeight, problem)) {
                PrintFileError(dir + name, 0, problem);
                return 1;
            }
        }
    }
    return Report(diagnostics);
}
