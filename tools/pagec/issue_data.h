// The issue's data files, rules, ledger, tunes and month, which the pages' tables are computed from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/input_file.h"
#include "issue.h"
#include "issue_markers.h"
#include "ledger.h"
#include "names.h"

struct IssueData {
    Rules rules;
    Ledger ledger;  // its issueMonth is the issue's month
    IssueSettings settings;
    std::vector<Tune> tunes;  // tunes 1..TuneCount at 0..TuneCount - 1
};

// What the markers of the pages and the ticker stand for.
inline IssueFacts FactsOf(const IssueData& issue) { return {issue.ledger.issueMonth, issue.settings.number}; }

// A source file's lines, read as every input is (common/input_file.h); an error naming it when it cannot be.
std::vector<std::string> ReadSource(const std::string& path, Diagnostics& diagnostics,
                                    const FileBound& bound = SettingsBound);

// The lines of the issue's data files, as ReadIssueData reads them from its folder.
struct IssueSources {
    std::vector<std::string> rules, ledger, tunes, issue;
};
// The rules, ledger, tunes and month of the issue; diagnostics name the files in dir. today is a DayNumber.
IssueData ParseIssueData(const std::filesystem::path& dir, const IssueSources& sources, int today,
                         Diagnostics& diagnostics);
IssueData ReadIssueData(const std::filesystem::path& dir, Diagnostics& diagnostics, int today = Today());
