// Which file of the pages folder is the source of which page.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/diagnostics.h"

// The page sources in the folder pages, at 1..PageCount: each the one file named NN-subject.txt for page NN. Files
// that start with a dot and files that do not end in ".txt" (editor backups: "~", ".swp", ".bak") are no
// page sources. Two sources for one page, a page number outside 01..PageCount and a missing page are errors; an
// other ".txt" file is ignored with a warning.
std::vector<std::string> FindPageFiles(const std::filesystem::path& pages, Diagnostics& diagnostics);
// The source of page id as FindPageFiles finds it; empty when there is none or more than one.
std::string PageFile(const std::filesystem::path& pages, int id);
