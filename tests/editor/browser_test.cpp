// The HTML export as headless Chromium reads it: every page's heading, and each page line as one element
// holding the text of the page's text export, markup characters included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "common/cp437.h"
#include "common/diagnostics.h"
#include "common/input_file.h"
#include "editor/export/issue_export.h"
#include "gfx/layout.h"
#include "pages/content.h"
#include "platform/headless/headless.h"

namespace {

// Takes the first directory in PATH that holds a chromium this user may execute, skipping empty
// entries. An unset PATH is read as an empty one, and "" means none was found.
std::string Chromium() {
    const char* const searched = std::getenv("PATH");
    std::istringstream path(searched != nullptr ? searched : "");
    for (std::string dir; std::getline(path, dir, ':');)
        if (!dir.empty() && access((dir + "/chromium").c_str(), X_OK) == 0) return dir + "/chromium";
    return "";
}

// Reads the file's bytes unchanged. One that cannot be opened gives "", so a missing file shows up
// in the caller's checks rather than here.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Turns entities back into characters in a single pass from left to right, never looking again at
// what it has put out. So "&amp;lt;" gives "&" and then "lt;" as it stands, which is the text
// "&lt;" and not "<".
std::string Unescaped(const std::string& html) {
    constexpr std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\u00A0"}};
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : entities) {
            if (html.compare(i, std::strlen(entity), entity) != 0) continue;
            text += character;
            i += std::strlen(entity);
            replaced = true;
            break;
        }
        if (!replaced) text += html[i++];
    }
    return text;
}

// The page names as the editors wrote them.
std::vector<std::string> PageNames() {
    std::vector<std::string> lines;
    InputProblem problem;
    EXPECT_TRUE(ReadTextFile(VORNALIS_SOURCE_DIR "/assets/issue/page-names.txt", SettingsBound, lines, problem))
        << problem.message;
    // One more than the pages, so that a page's number is its index; names[0] stays empty.
    std::vector<std::string> names(PageCount + 1);
    Diagnostics diagnostics;
    for (const auto& [at, line] : SettingLines("page-names.txt", lines, diagnostics)) {
        const std::vector<std::string> fields = SplitFields(line);
        names[static_cast<std::size_t>(std::stoi(fields[0]))] = Cp437ToUtf8(fields[1]);
    }
    EXPECT_TRUE(diagnostics.entries.empty());
    return names;
}

TEST(ExportInABrowser, ShowsEveryPageWithItsHeadingAndItsLines) {
    const std::string chromium = Chromium();
    if (chromium.empty()) {
        // FAIL leaves the test at once, so the skip below is reached only where CI is not set.
        if (std::getenv("CI") != nullptr)
            FAIL() << "chromium is missing: tools/install-deps installs it, and CI never skips this test";
        GTEST_SKIP() << "chromium is not installed; make deps installs it";
    }
    const std::filesystem::path dir = ::testing::TempDir() + "export-browser";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    headless::Reset();
    StartUp();
    // A line that looks like markup must show as the characters it is.
    ContentTable[2][3] = "<b>not bold</b> & <!-- not a comment --> &amp; \"</div>\" \xFF";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Chromium opens it.
    std::ofstream(dir / "issue.html", std::ios::binary) << IssueHtml();
    // Root cannot run it sandboxed; a profile of its own keeps it apart from any other Chromium.
    const std::string command = chromium +
                                " --headless --no-sandbox --disable-gpu --user-data-dir=" + (dir / "profile").string() +
                                " --dump-dom file://" + (dir / "issue.html").string() + " >" +
                                (dir / "dom.html").string() + " 2>" + (dir / "chromium.log").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << Read(dir / "chromium.log");
    const std::string dom = Read(dir / "dom.html");
    const std::vector<std::string> names = PageNames();
    for (int page = 1; page <= PageCount; ++page) {
        const std::string id = PageId(page);
        SCOPED_TRACE(id);
        const std::size_t start = dom.find("<section id=\"" + id + "\">");
        ASSERT_NE(start, std::string::npos);
        // Cut off at the section's own end, so that no search below can run on into the next page.
        const std::string section = dom.substr(start, dom.find("</section>", start) - start);
        EXPECT_NE(section.find("<h2>" + HtmlEscaped(names[static_cast<std::size_t>(page)]) + "</h2>"),
                  std::string::npos);

        std::istringstream text(PageText(page));
        // Starts at the div around the page's lines. Each search below begins one past the last
        // match, or it would find the same div again.
        std::size_t at = section.find("<div class=\"page\">");
        ASSERT_NE(at, std::string::npos);
        int lines = 0;
        for (std::string line; std::getline(text, line); ++lines) {
            at = section.find("<div class=\"", at + 1);
            ASSERT_NE(at, std::string::npos) << "line " << lines + 1 << " is missing";
            const std::size_t open = section.find('>', at) + 1;
            // The opening text up to the class is 12 characters long, and open - 2 is the closing
            // quote. With at 100 and class "r3", open is 116 and the length 116 - 2 - 112 = 2.
            // This holds only while class is the div's last attribute.
            const std::string kind = section.substr(at + 12, open - 2 - (at + 12));
            const std::string shown = Unescaped(section.substr(open, section.find("</div>", open) - open));
            // A class starting with r marks a rule, whose element must be empty while the text
            // export still has a line for it, so the two are not compared. A text line's class
            // must therefore not start with r.
            if (kind[0] == 'r') {
                EXPECT_EQ(shown, "") << "line " << lines + 1 << " is a rule";
                EXPECT_EQ(line.find('<'), std::string::npos);
            } else {
                EXPECT_EQ(shown, line) << "line " << lines + 1 << " (" << kind << ")";
            }
        }
        // at is still on the last line's div, so any further one is a line the text export lacks.
        EXPECT_EQ(section.find("<div class=\"", at + 1), std::string::npos) << "more lines than the page has";
        EXPECT_GT(lines, 0);
    }
}

}  // namespace
