// vornalis-export OUTDIR: the issue for archives and for readers without the program, from the same
// tables the program links: OUTDIR/page-NN.txt, each page as UTF-8 text, OUTDIR/ticker.txt, the scroll text,
// and OUTDIR/issue.html, every page and the scroll text in one self-contained file with their colours and rules.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/driver.h"
#include "common/file_message.h"
#include "common/write_if_changed.h"
#include "editor/export/issue_export.h"
#include "gfx/layout.h"
#include "platform/headless/headless.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::string problem;
    if (WriteIfChanged(path.string(), text, problem)) return true;
    PrintFileError(path.string(), 0, problem);
    return false;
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
    if (error) {
        PrintFileError(argument, 0, "cannot be made a folder to write into: " + error.message());
        return 1;
    }
    headless::Reset();
    StartUp();
    bool written = WriteFile(dir / "issue.html", IssueHtml());
    for (int page = 1; page <= PageCount && written; ++page)
        written = WriteFile(dir / (PageId(page) + ".txt"), PageText(page));
    written = written && WriteFile(dir / "ticker.txt", TickerText());
    return written ? 0 : 1;
}
