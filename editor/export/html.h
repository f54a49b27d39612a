// What the export and the proof sheets' index write alike.
#pragma once

#include <string>

// & < > as HTML entities, for text between tags.
std::string HtmlEscaped(const std::string& text);
// "page-NN": a page's file names and its anchor in an HTML page.
std::string PageId(int page);
