// The issue compiler's readers on a whole issue as an editor might write it by mistake, each source a file
// read back through the real reader. The input is the issue's sources one after another, each ended by a
// line "%%": rules, ledger, tunes, issue, page names, ticker, one page; a source the input leaves out or leaves
// empty is a small good one. A line "%N text" stands for N copies of text (at most 2500 lines and 64 KB in
// all), so that a small input reaches the bounds on releases, sums and page lines. An issue that compiles
// without an error must be one the program can hold: otherwise the target aborts.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/write_if_changed.h"
#include "gfx/layout.h"
#include "issue_data.h"
#include "names.h"
#include "pages.h"
#include "pages/markup.h"
#include "ticker_text.h"

namespace {

const std::vector<std::string> DefaultSourceTable[7] = {
    {"points demo 20 Demo", "points tool 6 Tool", "reject late Too late.", "listing 1 A point."},
    {"2026-11-02 | Alpha | demo | Dawn 1.0", "2026-12-01 | Alpha | tool | Dusk", "2026-12-03 | Beta | demo | Noon"},
    {"1 | One | Ann", "2 | Two | Bo", "3 | Three | Cy", "4 | Four | Di"},
    {"month 2026-12"},
    {"1 | A", "2 | B", "3 | C", "4 | D", "5 | E", "6 | F", "7 | G", "8 | H", "9 | I", "10 | J", "11 | K", "12 | L"},
    {"{Y}News of {Issue Month}: {W}all well"},
    {"", "<RED>", "@monthly-chart", "@check month Alpha | position 1", "@group-stats Beta", "@group-ledger Alpha",
     "@ledger-numbers", "@month-releases", "@month-numbers", "<END>"}};

const char* const SourceFileTable[7] = {"rules.txt",      "ledger.txt", "tunes.txt",        "issue.txt",
                                        "page-names.txt", "ticker.txt", "pages/01-page.txt"};

constexpr std::size_t MaxLines = 2500;
constexpr std::size_t MaxBytes = 1 << 16;

// Each source's text as its file holds it: every line ended by LF, CRs and all kept.
std::vector<std::string> Sources(const std::string& input) {
    std::vector<std::string> sources(1);
    std::size_t lines = 0;
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t end = input.find('\n', at);
        const std::string line = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? input.size() : end + 1;
        if (line == "%%") {
            if (sources.size() == 7) break;
            sources.emplace_back();
            continue;
        }
        std::size_t copies = 1;
        std::string text = line;
        if (line.size() > 1 && line[0] == '%' && std::isdigit(static_cast<unsigned char>(line[1]))) {
            const std::size_t space = line.find(' ');
            const std::string count = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
            if (count.size() <= 5 && count.find_first_not_of("0123456789") == std::string::npos) {
                text = space == std::string::npos ? "" : line.substr(space + 1);
                const std::size_t room = (MaxBytes - std::min(bytes, MaxBytes)) / (text.size() + 1);
                copies =
                    std::min({static_cast<std::size_t>(std::stoul(count)), MaxLines - std::min(lines, MaxLines), room});
            }
        }
        for (std::size_t copy = 0; copy < copies; ++copy) sources.back() += text + "\n";
        lines += copies;
        bytes += copies * (text.size() + 1);
    }
    for (std::size_t i = 0; i < 7; ++i) {
        if (i == sources.size()) sources.emplace_back();
        if (sources[i].empty())
            for (const std::string& line : DefaultSourceTable[i]) sources[i] += line + "\n";
    }
    return sources;
}

void Require(bool holds) {
    if (!holds) std::abort();
}

bool Printable(const std::string& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// The issue's folder, this process's own, gone when it ends.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vornalis-fuzz-pagec-" + std::to_string(getpid()));
    ScratchFolder() { std::filesystem::create_directories(path / "pages"); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const ScratchFolder Scratch;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> sources = Sources(std::string(reinterpret_cast<const char*>(data), size));
    const std::filesystem::path& dir = Scratch.path;
    for (std::size_t i = 0; i < 7; ++i) {
        std::string problem;
        Require(WriteIfChanged((dir / SourceFileTable[i]).string(), sources[i], problem));
    }
    Diagnostics diagnostics;
    diagnostics.draft = size % 2 == 1;
    const IssueData issue = ReadIssueData(dir, diagnostics, DayNumber(2026, 12, 21));
    // As pagec does: with the data files broken, the rest is not compiled.
    if (diagnostics.HasErrors()) return 0;
    const std::string namesFile = (dir / SourceFileTable[4]).string();
    const std::string tickerFile = (dir / SourceFileTable[5]).string();
    const std::string pageFile = (dir / SourceFileTable[6]).string();
    const std::vector<std::string> names = ParsePageNames(namesFile, ReadSource(namesFile, diagnostics), diagnostics);
    const std::vector<std::string> ticker =
        CompileTicker(tickerFile, ReadSource(tickerFile, diagnostics), issue, diagnostics);
    const std::vector<std::string> page =
        CompilePage(pageFile, ReadSource(pageFile, diagnostics, PageBound), issue, diagnostics);
    if (diagnostics.HasErrors()) return 0;

    Require(page.size() >= 2 && page.size() <= MaxPageLines + 1 && page.front().empty() && page.back() == "<END>");
    for (std::size_t i = 1; i + 1 < page.size(); ++i) {
        Require(page[i] != "<END>" && Printable(page[i]));
        Require(page[i].size() <= MaxLineCharacters ||
                (page[i].size() == MaxLineCharacters + 1 && page[i].back() == ' '));
    }
    std::string text;
    for (const std::string& part : ticker) text += part;
    Require(text.size() <= MaxTickerCharacters && Printable(text));
    for (std::size_t k = 0; k + 2 < text.size(); ++k)
        if (text[k] == '{' && text[k + 2] == '}') {
            bool known = false;
            for (const char* code : TickerCodeTable) known = known || text.compare(k, 3, code) == 0;
            Require(known);
        }
    for (std::size_t id = 1; id <= PageCount; ++id)
        Require(!names[id].empty() && static_cast<int>(names[id].size()) <= MaxNameCharacters && Printable(names[id]));
    for (const Tune& tune : issue.tunes)
        Require(static_cast<int>(tune.title.size()) <= MaxNameCharacters && Printable(tune.title + tune.composer));
    return 0;
}
