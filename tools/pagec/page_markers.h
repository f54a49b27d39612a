// A page's @ lines: the table markers that stand for generated tables, and the checks of the figures its
// prose quotes.
#pragma once

#include <string>
#include <vector>

#include "issue_data.h"
#include "ledger.h"
#include "ledger_boxes.h"

// Lines that a table marker stands for, or false when the marker is unknown. A group without a release in
// the issue's month still gets its table, empty, and a failed check.
bool ExpandMarker(const std::string& marker, const IssueData& issue, const Charts& charts,
                  std::vector<std::string>& out, std::string& problem, std::string& failedCheck);
// "@check PERIOD GROUP | FIELD VALUE | ...": the figures prose quotes, held against the generated chart so
// that a ledger change that makes the prose wrong stops the build. A malformed check is an error; one that
// disagrees with the chart sets failedCheck.
// A group the ledger does not know is named with the known one it is nearest to.
void CheckFigures(const std::string& line, const Charts& charts, const std::vector<std::string>& groups,
                  std::string& problem, std::string& failedCheck);
