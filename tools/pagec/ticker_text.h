// The ticker's source: its lines joined as the program scrolls them, the colour codes checked where they stand.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "issue_data.h"
#include "ticker/ticker.h"

constexpr std::size_t MaxTickerCharacters = ScrollTextCapacity - ScrollTextLeadIn;

// The ticker's lines joined with one space, in code page 437, as parts, with month markers filled in.
std::vector<std::string> CompileTicker(const std::string& file, const std::vector<std::string>& lines,
                                       const IssueData& issue, Diagnostics& diagnostics);
