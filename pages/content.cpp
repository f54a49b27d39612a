/*
 * Keeps the lines of all pages in one table of string pointers and copies out one page at a time
 * for viewing. ResetContentState comes first, turning null cells into empty strings that strcmp
 * can read; then LoadContentTable fills the columns, ColourTagPass blanks the tags and LoadPage
 * copies a column. A page loaded before the colour pass would keep its tag lines.
 */
#include "pages/content.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "pages/content_data.h"
#include "pages/markup.h"

namespace {

const char EmptyLine[] = "";

bool IsEnd(const char* line) { return std::strcmp(line, "<END>") == 0; }

}  // namespace

const char* ContentTable[ContentLines][PageColumns];
std::uint8_t LineColourTable[ContentLines][PageColumns];
const char* PageLines[ContentLines];
int PageLineCount = 0;
int TopLine = 1;
int SubLineOffset = 1;
const char* PageNameTable[PageColumns] = {};

void LoadContentTable() {
    for (int page = 1; page < PageColumns; ++page) {
        const PageSource& source = PageSourceTable[page];
        for (int line = 0; line < source.count && line < ContentLines; ++line)
            ContentTable[line][page] = source.lines[line];
    }
}

void ColourTagPass() {
    for (int page = 1; page < PageColumns; ++page) {
        std::uint8_t colour = 1;
        // A column without "<END>" stops at the last line.
        for (int line = 1; line < ContentLines && !IsEnd(ContentTable[line][page]); ++line) {
            for (int tag = 0; tag < 8; ++tag) {
                if (std::strcmp(ContentTable[line][page], ColourTagTable[tag]) != 0) continue;
                ContentTable[line][page] = EmptyLine;
                colour = static_cast<std::uint8_t>(tag + 1);
                break;
            }
            LineColourTable[line][page] = colour;
        }
    }
}

void LoadPage(int page) {
    PageLineCount = 1;
    for (int i = 0; i < ContentLines; ++i) {
        PageLines[i] = ContentTable[i][page];
        if (PageLineCount == 1 && IsEnd(PageLines[i])) PageLineCount = i;
    }
    TopLine = 1;
    SubLineOffset = 1;
}

void ResetContentState() {
    std::fill(&ContentTable[0][0], &ContentTable[0][0] + ContentLines * PageColumns, EmptyLine);
    std::fill(&LineColourTable[0][0], &LineColourTable[0][0] + ContentLines * PageColumns, std::uint8_t{0});
    std::fill(std::begin(PageLines), std::end(PageLines), EmptyLine);
    PageLineCount = 0;
    TopLine = 1;
    SubLineOffset = 1;
    std::fill(std::begin(PageNameTable), std::end(PageNameTable), nullptr);
}
