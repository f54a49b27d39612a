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

}  // namespace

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
    html += "</nav>\n";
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
    return html + "</body>\n</html>\n";
}
