// Reads the block-letter logos out of a page's code page 437 lines: where each lies, the letters it is drawn
// with and the artist's tag it carries, so that tests can hold every logo to letterforms of its own.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace logos {

// The shades, the blocks and the small square: what a logo is drawn with.
inline bool IsDrawing(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 0xB0 && u <= 0xB2) || (u >= 0xDB && u <= 0xDF) || u == 0xFE;
}
// The single and double lines, which draw boxes and tables, never logos.
inline bool IsBoxLine(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0xB3 && u <= 0xDA;
}
inline bool IsBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }
inline bool IsLogoLine(const std::string& line) {
    return std::any_of(line.begin(), line.end(), IsDrawing) && std::none_of(line.begin(), line.end(), IsBoxLine);
}

struct Logo {
    int first = 0;                   // its first line on the page
    std::vector<std::string> lines;  // the page's lines, as they are
    std::vector<std::string> art;    // the drawing alone: every other character a space, all as wide
    std::string tag;                 // the text on its lines or on the line under it
    int tagLine = -1;                // that line under it, where the tag is there
};

// An artist's tag is small.
constexpr std::size_t MaxTag = 8;
// Fewer drawing cells than this are a symbol in the text (the help page's scroll thumb), not a logo.
constexpr std::size_t MinLogoCells = 4;

// Runs of logo lines, with at most one empty line inside, that draw MinLogoCells or more; any other line ends
// one.
inline std::vector<Logo> FindLogos(const std::vector<std::string>& page) {
    std::vector<Logo> found;
    for (std::size_t i = 0; i < page.size();) {
        if (!IsLogoLine(page[i])) {
            ++i;
            continue;
        }
        Logo logo;
        logo.first = static_cast<int>(i);
        std::size_t end = i;
        while (end < page.size() &&
               (IsLogoLine(page[end]) || (IsBlank(page[end]) && end + 1 < page.size() && IsLogoLine(page[end + 1]))))
            ++end;
        logo.lines.assign(page.begin() + static_cast<std::ptrdiff_t>(i),
                          page.begin() + static_cast<std::ptrdiff_t>(end));
        std::size_t width = 0;
        for (const std::string& line : logo.lines) width = std::max(width, line.size());
        const auto textOf = [](const std::string& line) {
            std::string text;
            for (char c : line)
                if (!IsDrawing(c) && c != ' ') text += c;
            return text;
        };
        for (const std::string& line : logo.lines) {
            std::string art(width, ' ');
            for (std::size_t x = 0; x < line.size(); ++x)
                if (IsDrawing(line[x])) art[x] = line[x];
            logo.art.push_back(art);
            logo.tag += textOf(line);
        }
        // A tag too long for the art's last line goes on the line under it.
        if (end < page.size() && !IsBlank(page[end]) && page[end][0] != '<' && textOf(page[end]).size() <= MaxTag) {
            logo.tag += textOf(page[end]);
            logo.tagLine = static_cast<int>(end);
        }
        std::size_t cells = 0;
        for (const std::string& art : logo.art)
            cells += art.size() - static_cast<std::size_t>(std::count(art.begin(), art.end(), ' '));
        if (cells >= MinLogoCells) found.push_back(logo);
        i = end;
    }
    return found;
}

// The letters as drawn: each group of drawing cells that touch, side by side or corner to corner, cut out
// to its own bounds, with every other cell a space.
inline std::vector<std::vector<std::string>> Letters(const Logo& logo) {
    const int height = static_cast<int>(logo.art.size());
    const int width = height == 0 ? 0 : static_cast<int>(logo.art[0].size());
    std::vector<int> group(static_cast<std::size_t>(width * height), -1);
    std::vector<std::vector<std::string>> letters;
    for (int y0 = 0; y0 < height; ++y0)
        for (int x0 = 0; x0 < width; ++x0) {
            if (logo.art[static_cast<std::size_t>(y0)][static_cast<std::size_t>(x0)] == ' ' ||
                group[static_cast<std::size_t>(x0 + y0 * width)] >= 0)
                continue;
            const int id = static_cast<int>(letters.size());
            std::vector<std::pair<int, int>> cells, todo = {{x0, y0}};
            group[static_cast<std::size_t>(x0 + y0 * width)] = id;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                cells.emplace_back(x, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const std::size_t at = static_cast<std::size_t>(nx + ny * width);
                        if (group[at] >= 0 ||
                            logo.art[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)] == ' ')
                            continue;
                        group[at] = id;
                        todo.emplace_back(nx, ny);
                    }
            }
            int left = width, top = height, right = -1, bottom = -1;
            for (const auto& [x, y] : cells)
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                bottom = std::max(bottom, y);
            std::vector<std::string> shape(static_cast<std::size_t>(bottom - top + 1),
                                           std::string(static_cast<std::size_t>(right - left + 1), ' '));
            for (const auto& [x, y] : cells)
                shape[static_cast<std::size_t>(y - top)][static_cast<std::size_t>(x - left)] =
                    logo.art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            letters.push_back(shape);
        }
    return letters;
}

// A letter that two different logos draw cell for cell alike, and the first two logos that do.
struct SharedLetter {
    std::vector<std::string> shape;
    int first;
    int second;
};

// Logos drawn alike are one logo worn in two places; among the others, every letter that recurs.
inline std::vector<SharedLetter> SharedLetters(const std::vector<Logo>& all) {
    std::vector<std::vector<std::string>> distinct;
    std::map<std::vector<std::string>, int> owner;
    std::vector<SharedLetter> shared;
    for (const Logo& logo : all) {
        if (std::find(distinct.begin(), distinct.end(), logo.art) != distinct.end()) continue;
        const int id = static_cast<int>(distinct.size());
        distinct.push_back(logo.art);
        std::set<std::vector<std::string>> mine;
        for (const auto& letter : Letters(logo)) mine.insert(letter);
        for (const auto& letter : mine) {
            const auto [at, fresh] = owner.emplace(letter, id);
            if (!fresh) shared.push_back({letter, at->second, id});
        }
    }
    return shared;
}

}  // namespace logos
