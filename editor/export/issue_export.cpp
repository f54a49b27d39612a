#include "editor/export/issue_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/driver.h"
#include "common/cp437.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "pages/content.h"
#include "pages/markup.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "ticker/codes.h"
#include "ticker/ticker.h"

namespace {

constexpr int Columns = 80;
// Lines stand further apart than on the screen, for reading; a rule keeps its 12-pixel cell in the middle.
constexpr int HtmlLinePitch = 17;
constexpr int RuleCellTop = (HtmlLinePitch - LinePitch) / 2;
// The palette entry of a glyph's full ink; its edges are darker.
constexpr int InkEntry = 7;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Thin rules as single lines, the seven-pixel bars as double ones.
std::string RuleText(int rule) { return Repeat(RuleIsBar(rule) ? "\u2550" : "\u2500", Columns); }

std::string Hex(std::uint32_t pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(pixel & 0xFFFFFF));
    return text;
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

// Whether a straight ramp from pixel `from` to pixel `to` keeps every pixel between within one level.
bool Straight(const std::uint32_t* row, int from, int to) {
    for (int k = from + 1; k < to; ++k)
        for (int shift = 0; shift <= 16; shift += 8) {
            const double ramp = Channel(row[from], shift) + (Channel(row[to], shift) - Channel(row[from], shift)) *
                                                                static_cast<double>(k - from) / (to - from);
            if (std::abs(ramp - Channel(row[k], shift)) > 1.0) return false;
        }
    return true;
}

// One rule row as a CSS gradient whose ramps keep every pixel within one level of the drawn one.
std::string Gradient(const std::uint32_t* row) {
    std::vector<int> stops = {0};
    for (int to = 2; to < RuleWidth; ++to)
        if (!Straight(row, stops.back(), to)) stops.push_back(to - 1);
    stops.push_back(RuleWidth - 1);
    std::string css = "linear-gradient(90deg";
    for (const int k : stops) {
        char at[16];
        std::snprintf(at, sizeof at, " %.2f%%", (k + 0.5) * 100.0 / RuleWidth);
        css += "," + Hex(row[k]) + at;
    }
    return css + ")";
}

// A rule's CSS from the page view's own drawing of it, as the first line of a page at rest: one
// background layer for each row of its 12-pixel cell that it paints.
std::string RuleStyle(int rule) {
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
    const char* page[] = {"", RuleTagTable[rule - 1]};
    std::copy(std::begin(page), std::end(page), PageLines);
    PageLineCount = 2;
    SubLineOffset = 0;
    DrawPageView(0);
    std::string layers;
    for (int row = 0; row < LinePitch; ++row) {
        const std::uint32_t* pixels = &FrameBuffer[RuleLeft + (TextBoxY + row) * ScreenWidth];
        if (std::all_of(pixels, pixels + RuleWidth, [](std::uint32_t p) { return p == 0; })) continue;
        layers += (layers.empty() ? "" : ",\n  ") + Gradient(pixels) + " 0 " + std::to_string(RuleCellTop + row) +
                  "px/100% 1px no-repeat";
    }
    return ".r" + std::to_string(rule) + "{background:" + layers + "}\n";
}

std::string Style() {
    std::string css =
        "body{margin:0;padding:24px;background:#0b0d16;color:#c4c2c4;font:15px/1.4 \"DejaVu Sans\",sans-serif}\n"
        "nav,section{width:737px;margin:0 auto 32px}\n"
        "nav a{color:#8c8cff;margin-right:12px;white-space:nowrap}\n"
        "h1,h2{color:#fcfefc;margin:0 0 8px}\n"
        ".page{background:#000;padding:6px 4px;border:1px solid #303448;"
        "font:15px \"DejaVu Sans Mono\",\"Liberation Mono\",monospace}\n"
        ".page div{height:" +
        std::to_string(HtmlLinePitch) + "px;line-height:" + std::to_string(HtmlLinePitch) +
        "px;white-space:pre}\n"
        ".page .t{padding-left:4px}\n";
    for (int colour = 1; colour <= 8; ++colour)
        css += ".c" + std::to_string(colour) + "{color:" + Hex(ColourVariantTable[InkEntry][colour]) + "}\n";
    for (int rule = 1; rule <= RuleKindCount; ++rule) css += RuleStyle(rule);
    return css;
}

// The TextColour of the code at text[at], or 0.
int CodeColourAt(const std::string& text, std::size_t at) {
    for (int code = 0; code < 8; ++code)
        if (text.compare(at, 3, TickerCodeTable[code]) == 0) return code + 1;
    return 0;
}

// The program hides every brace with one character and a closing brace after it.
bool HiddenTriple(const std::string& text, std::size_t at) {
    return text[at] == '{' && at + 2 < text.size() && text[at + 2] == '}';
}

// A row's cells as the ticker shows them, each a character (a space where a code hides) and its colour, the
// colour in force after it returned.
std::vector<std::pair<char, int>> TickerCells(const std::string& row, int& colour) {
    std::vector<std::pair<char, int>> cells;
    int skip = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (const int code = CodeColourAt(row, i)) colour = code;
        if (HiddenTriple(row, i)) skip = 3;
        cells.emplace_back(skip > 0 ? ' ' : row[i], colour);
        if (skip > 0) --skip;
    }
    return cells;
}

// text broken into lines of at most TickerRowCells characters at spaces; a break never falls inside a brace triple.
std::vector<std::string> Wrapped(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.size(), start + TickerRowCells);
        if (end < text.size()) {
            std::size_t space = end;
            while (space > start && (text[space] != ' ' || (space > 0 && HiddenTriple(text, space - 1)))) --space;
            if (space > start) end = space;
            for (const std::size_t back : {std::size_t{2}, std::size_t{1}})
                if (end >= start + back && HiddenTriple(text, end - back) && end - back > start) end -= back;
        }
        lines.push_back(text.substr(start, end - start));
        start = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    return lines;
}

std::string TickerSource() {
    return ScrollTextLength > ScrollTextLeadIn ? std::string(ScrollText + ScrollTextLeadIn) : std::string();
}

}  // namespace

std::vector<TickerRow> TickerRows() {
    std::vector<TickerRow> rows;
    int colour = 1;
    for (const std::string& text : Wrapped(TickerSource())) {
        rows.push_back({text, colour});
        TickerCells(text, colour);
    }
    return rows;
}

std::string TickerText() {
    const std::string source = TickerSource();
    std::string shown;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (HiddenTriple(source, i)) {
            i += 2;
            continue;
        }
        shown += source[i];
    }
    std::string text;
    for (const std::string& line : Wrapped(shown))
        text += Cp437ToUtf8(line.substr(0, line.find_last_not_of(' ') + 1)) + "\n";
    return text;
}

std::string PageText(int page) {
    LoadPage(page);
    std::string text;
    for (int i = 1; i < PageLineCount; ++i) {
        const int rule = RuleOf(PageLines[i]);
        text += (rule != 0 ? RuleText(rule) : Cp437ToUtf8(PageLines[i])) + "\n";
    }
    return text;
}

std::string IssueHtml() {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>VORNALIS</title>\n<style>\n" +
        Style() + "</style>\n</head>\n<body>\n<nav>\n<h1>VORNALIS</h1>\n";
    for (int page = 1; page <= PageCount; ++page)
        html += "<a href=\"#" + PageId(page) + "\">" + HtmlEscaped(Cp437ToUtf8(PageNameTable[page])) + "</a>\n";
    html += "<a href=\"#ticker\">Scroll text</a>\n</nav>\n";
    for (int page = 1; page <= PageCount; ++page) {
        LoadPage(page);
        html += "<section id=\"" + PageId(page) + "\">\n<h2>" + HtmlEscaped(Cp437ToUtf8(PageNameTable[page])) +
                "</h2>\n<div class=\"page\">\n";
        for (int i = 1; i < PageLineCount; ++i) {
            const int rule = RuleOf(PageLines[i]);
            if (rule != 0)
                html += "<div class=\"r" + std::to_string(rule) + "\"></div>\n";
            else
                html += "<div class=\"t c" + std::to_string(LineColourTable[i][page]) + "\">" +
                        HtmlEscaped(Cp437ToUtf8(PageLines[i])) + "</div>\n";
        }
        html += "</div>\n</section>\n";
    }
    html += "<section id=\"ticker\">\n<h2>Scroll text</h2>\n<div class=\"page\">\n";
    for (const TickerRow& row : TickerRows()) {
        int colour = row.colour;
        int open = 0;
        html += "<div class=\"t\">";
        for (const auto& [character, cellColour] : TickerCells(row.text, colour)) {
            if (cellColour != open) {
                html +=
                    std::string(open != 0 ? "</span>" : "") + "<span class=\"c" + std::to_string(cellColour) + "\">";
                open = cellColour;
            }
            html += HtmlEscaped(Cp437ToUtf8(std::string(1, character)));
        }
        html += std::string(open != 0 ? "</span>" : "") + "</div>\n";
    }
    html += "</div>\n</section>\n";
    return html + "</body>\n</html>\n";
}
