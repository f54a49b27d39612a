// The issue's month in the prose: the month markers that say it, and a month typed by hand that goes stale.
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"

// Replaces the month markers in bytes by the issue's month; a marker spelt in another way, which would
// show as written, is an error.
void ExpandMonth(const std::string& file, int at, std::string& bytes, int month, Diagnostics& diagnostics);
// A month's name typed by hand beside the issue's year ("December 2026", "DEC. 2026"): the month marker says
// it in one place, and text that names a month of the year by hand goes stale with the next issue.
void WarnMonthByHand(const std::string& file, int at, const std::string& bytes, int issueMonth,
                     Diagnostics& diagnostics);
// The source lines, 1-based, of text that names month in words, in any casing, outside the month marker:
// what the prose of a new issue has to say anew.
std::vector<int> LinesNamingMonth(const std::vector<std::string>& lines, int month);
