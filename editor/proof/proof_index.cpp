// proof-index DIAGNOSTICS.txt OUT.html: the proof sheets' index, every page by name with the issue
// compiler's warnings about it beside its pictures (PAGE.png, the screen, and PAGE-full.png, the whole page,
// as vornalis-preview writes them next to OUT.html), and the scroll text's picture (ticker.png) with its own.
// DIAGNOSTICS.txt is what `pagec --check` writes; in a draft its failed checks are warnings, listed beside their pages
// and counted at the top.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/file_message.h"
#include "common/input_file.h"
#include "common/write_if_changed.h"
#include "editor/export/html.h"
#include "gfx/layout.h"
#include "pages/content_data.h"

namespace {

// The file a diagnostic "FILE:LINE: message", or "FILE: message" about a whole file, is about.
std::filesystem::path FileOf(const std::string& diagnostic) {
    for (std::size_t colon = diagnostic.find(':'); colon != std::string::npos; colon = diagnostic.find(':', colon + 1))
        if (colon + 1 < diagnostic.size() && std::isdigit(static_cast<unsigned char>(diagnostic[colon + 1])))
            return diagnostic.substr(0, colon);
    const std::size_t colon = diagnostic.find(": ");
    return colon == std::string::npos ? "" : diagnostic.substr(0, colon);
}

// 1..PageCount for a diagnostic about a page source, pages/NN-subject.txt; 0 for the other files.
int PageOf(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (file.parent_path().filename() != "pages" || name.size() < 3 || name[2] != '-' ||
        !std::isdigit(static_cast<unsigned char>(name[0])) || !std::isdigit(static_cast<unsigned char>(name[1])))
        return 0;
    const int page = std::stoi(name.substr(0, 2));
    return page <= PageCount ? page : 0;
}

std::string List(const std::vector<std::string>& diagnostics) {
    if (diagnostics.empty()) return "<p class=\"clean\">No warnings.</p>\n";
    std::string html = "<ul>\n";
    for (const std::string& d : diagnostics) html += "<li>" + HtmlEscaped(d) + "</li>\n";
    return html + "</ul>\n";
}

constexpr char Style[] =
    "body{margin:0;padding:24px;background:#1b1e2a;color:#dcdce4;font:14px/1.4 \"DejaVu Sans\",sans-serif}\n"
    "section{display:flex;gap:24px;align-items:flex-start;margin-bottom:48px}\n"
    "section>div{position:sticky;top:16px;width:400px}\n"
    "h2{margin:0 0 8px}\n"
    "li{color:#ffc870;font-family:\"DejaVu Sans Mono\",monospace;font-size:12px;margin-bottom:4px}\n"
    ".clean{color:#8fd08f}\n"
    ".draft{color:#ff8f70;font-weight:bold}\n"
    "a{color:#8c8cff}\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: proof-index DIAGNOSTICS.txt OUT.html\n");
        return 2;
    }
    std::vector<std::string> lines;
    InputProblem problem;
    if (!ReadTextFile(argv[1], GeneratedBound, lines, problem)) {
        PrintFileError(argv[1], problem.line, problem.message);
        return 1;
    }
    std::vector<std::vector<std::string>> byPage(PageCount + 1);
    std::vector<std::string> ticker;
    int count = 0;
    int failedChecks = 0;
    for (const std::string& line : lines) {
        ++count;
        if (line.find(": warning: check failed: ") != std::string::npos) ++failedChecks;
        const std::filesystem::path file = FileOf(line);
        const int page = PageOf(file);
        if (file.filename() == "ticker.txt") {
            ticker.push_back(line.substr(file.parent_path().string().size() + (file.has_parent_path() ? 1 : 0)));
            continue;
        }
        // The page's own name says which file it is; the folder would only repeat itself.
        byPage[static_cast<std::size_t>(page)].push_back(page != 0 ? line.substr(file.parent_path().string().size() + 1)
                                                                   : line);
    }
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>VORNALIS proof "
        "sheets</title>\n<style>\n" +
        std::string(Style) + "</style>\n</head>\n<body>\n<h1>VORNALIS proof sheets</h1>\n<p>" + std::to_string(count) +
        (count == 1 ? " warning" : " warnings") + " from the issue compiler.</p>\n";
    // Only a draft lets a failed check through; the normal build stops on it.
    if (failedChecks > 0)
        html += "<p class=\"draft\">A draft: " + std::to_string(failedChecks) + " of them " +
                (failedChecks == 1 ? "is a failed check" : "are failed checks") +
                ", where the prose quotes a figure the charts no longer bear out. The normal build stops on "
                "them.</p>\n";
    if (!byPage[0].empty()) html += "<h2>Elsewhere in the issue</h2>\n" + List(byPage[0]);
    for (int page = 1; page <= PageCount; ++page) {
        const std::string id = PageId(page);
        html += "<section id=\"" + id + "\">\n<img src=\"" + id + "-full.png\" alt=\"the whole page\">\n<div>\n<h2>" +
                std::to_string(page) + " &middot; " + HtmlEscaped(Cp437ToUtf8(PageNameSourceTable[page])) + "</h2>\n" +
                List(byPage[static_cast<std::size_t>(page)]) + "<a href=\"" + id + ".png\"><img src=\"" + id +
                ".png\" width=\"400\" alt=\"the page on the screen\"></a>\n</div>\n</section>\n";
    }
    html +=
        "<section id=\"ticker\">\n<img src=\"ticker.png\" alt=\"the scroll text, row by row\">\n<div>\n"
        "<h2>Scroll text</h2>\n" +
        List(ticker) + "</div>\n</section>\n</body>\n</html>\n";
    std::string unwritten;
    if (!WriteIfChanged(argv[2], html, unwritten)) {
        PrintFileError(argv[2], 0, unwritten);
        return 1;
    }
    return 0;
}
