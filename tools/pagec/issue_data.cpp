/*
 * Loads the issue's four text files and parses them into one IssueData. Reading and parsing are
 * separate steps, so ParseIssueData also works on lines that did not come from disk; dir then
 * serves just to name files in messages. Problems from both steps gather in the same Diagnostics,
 * and neither step stops at the first.
 */
#include "issue_data.h"

std::vector<std::string> ReadSource(const std::string& path, Diagnostics& diagnostics, const FileBound& bound) {
    std::vector<std::string> lines;
    InputProblem problem;
    if (!ReadTextFile(path, bound, lines, problem)) diagnostics.Error(path, problem.line, problem.message);
    return lines;
}

IssueData ParseIssueData(const std::filesystem::path& dir, const IssueSources& sources, int today,
                         Diagnostics& diagnostics) {
    IssueData issue;
    const std::string rulesFile = (dir / "rules.txt").string();
    const std::string ledgerFile = (dir / "ledger.txt").string();
    const std::string tunesFile = (dir / "tunes.txt").string();
    const std::string issueFile = (dir / "issue.txt").string();
    // The order matters: the ledger is parsed against the rules, and ApplyIssue needs both the
    // parsed ledger and the settings before it can set the ledger's month.
    issue.rules = ParseRules(rulesFile, sources.rules, diagnostics);
    issue.ledger = ParseLedger(ledgerFile, sources.ledger, issue.rules, diagnostics);
    CheckLedgerHistory(ledgerFile, issue.ledger, diagnostics);
    CheckLedgerNames(ledgerFile, issue.ledger, diagnostics);
    issue.settings = ParseIssueFile(issueFile, sources.issue, diagnostics, today);
    ApplyIssue(issueFile, issue.settings, ledgerFile, today, issue.ledger, diagnostics);
    issue.tunes = ParseTunes(tunesFile, sources.tunes, diagnostics);
    return issue;
}

IssueData ReadIssueData(const std::filesystem::path& dir, Diagnostics& diagnostics, int today) {
    IssueSources sources;
    sources.rules = ReadSource((dir / "rules.txt").string(), diagnostics);
    // The ledger is read under a bound of its own; the other three take the default,
    // SettingsBound.
    sources.ledger = ReadSource((dir / "ledger.txt").string(), diagnostics, LedgerBound);
    sources.tunes = ReadSource((dir / "tunes.txt").string(), diagnostics);
    sources.issue = ReadSource((dir / "issue.txt").string(), diagnostics);
    return ParseIssueData(dir, sources, today, diagnostics);
}
