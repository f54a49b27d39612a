// vornalis-export against the issue's sources: every page's text comes back exactly as the editor wrote it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "gfx/layout.h"
#include "issue_data.h"
#include "page_files.h"
#include "pages.h"
#include "pages/markup.h"
#include "pages/page_view.h"

namespace {

const std::filesystem::path IssueDir = VORNALIS_SOURCE_DIR "/assets/issue";

std::string ExportTo(const std::string& name) {
    std::string dir = ::testing::TempDir() + "export-" + name;
    std::filesystem::remove_all(dir);
    EXPECT_EQ(std::system((std::string(VORNALIS_EXPORT) + " " + dir).c_str()), 0);
    return dir;
}

std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(!text.empty() && text.back() == '\n') << path << " ends its last line";
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The page's lines 1 to the one before <END> as the source says them, with the tables filled in: a colour
// tag shows as an empty line, a rule as a line of 80 box characters, single for the thin rules and double
// for the bars.
std::vector<std::string> SourceText(int page) {
    Diagnostics diagnostics;
    const IssueData issue = ReadIssueData(IssueDir, diagnostics);
    const std::string file = PageFile(IssueDir / "pages", page);
    const std::vector<SourceLine> expanded =
        ExpandPage(file, ReadSource(file, diagnostics, PageBound), issue, diagnostics);
    EXPECT_FALSE(diagnostics.HasErrors());
    std::vector<std::string> lines;
    for (std::size_t i = 1; i + 1 < expanded.size(); ++i) {
        const std::string& text = expanded[i].text;
        const int rule = RuleOf(text.c_str());
        const bool colourTag =
            std::find(std::begin(ColourTagTable), std::end(ColourTagTable), text) != std::end(ColourTagTable);
        lines.push_back(colourTag ? "" : rule == 0 ? text : Repeat(RuleIsBar(rule) ? "\u2550" : "\u2500", 80));
    }
    return lines;
}

TEST(Export, EveryPageComesBackAsItsSourceText) {
    const std::string dir = ExportTo("text");
    for (int page = 1; page <= PageCount; ++page) {
        char name[16];
        std::snprintf(name, sizeof name, "page-%02d.txt", page);
        const std::vector<std::string> exported = FileLines(std::filesystem::path(dir) / name);
        const std::vector<std::string> source = SourceText(page);
        ASSERT_EQ(exported.size(), source.size()) << name;
        for (std::size_t i = 0; i < source.size(); ++i) EXPECT_EQ(exported[i], source[i]) << name << " line " << i + 1;
    }
}

// Every kind of rule, used in the issue or not, has its style in issue.html, a background layer for each row
// the page view paints: one for a rule, seven for a bar.
TEST(Export, EveryRuleKindIsStyledRowByRow) {
    const std::vector<std::string> html = FileLines(std::filesystem::path(ExportTo("html")) / "issue.html");
    std::string style;
    for (const std::string& line : html) style += line + "\n";
    for (int rule = 1; rule <= RuleKindCount; ++rule) {
        const std::string open = ".r" + std::to_string(rule) + "{background:";
        const std::size_t start = style.find(open);
        ASSERT_NE(start, std::string::npos) << "rule " << rule << " has no style";
        const std::string layers = style.substr(start, style.find('}', start) - start);
        int rows = 0;
        for (std::size_t at = layers.find("linear-gradient("); at != std::string::npos;
             at = layers.find("linear-gradient(", at + 1))
            ++rows;
        EXPECT_EQ(rows, RuleIsBar(rule) ? 7 : 1) << "rule " << rule;
    }
}

}  // namespace
