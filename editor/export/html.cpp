/*
 * Escaping goes byte by byte in one pass, so UTF-8 sequences stay whole and an entity's own
 * ampersand is not escaped again.
 */
#include "editor/export/html.h"

#include <cstdio>

std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string PageId(int page) {
    char id[16];
    // Padded to two digits: page 7 gives page-07, which sorts before page-12.
    std::snprintf(id, sizeof id, "page-%02d", page);
    return id;
}
