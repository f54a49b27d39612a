// vornalis-export OUTDIR: the issue for archives and for readers without the program, from the same
// tables the program links: OUTDIR/page-NN.txt, each page as UTF-8 text, OUTDIR/ticker.txt, the scroll text,
// and OUTDIR/issue.html, every page and the scroll text in one self-contained file with their colours and rules.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/driver.h"
#include "editor/export/issue_export.h"
#include "gfx/layout.h"
#include "platform/headless/headless.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    constexpr char Usage[] =
        "usage: vornalis-export OUTDIR\n"
        "writes OUTDIR/page-NN.txt, each page as UTF-8 text, OUTDIR/ticker.txt, the scroll text, and\n"
        "OUTDIR/issue.html, the whole issue\n";
    const std::string argument = argc == 2 ? argv[1] : "";
    if (argument == "--help" || argument == "-h") {
        std::fputs(Usage, stdout);
        return 0;
    }
    // A folder whose name starts with "-" is given as ./-name.
    if (argc != 2 || argument.empty() || argument[0] == '-') {
        std::fputs(Usage, stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    headless::Reset();
    StartUp();
    bool written = WriteFile(dir / "issue.html", IssueHtml());
    for (int page = 1; page <= PageCount; ++page)
        written = WriteFile(dir / (PageId(page) + ".txt"), PageText(page)) && written;
    written = WriteFile(dir / "ticker.txt", TickerText()) && written;
    if (!written) {
        std::fprintf(stderr, "vornalis-export: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
