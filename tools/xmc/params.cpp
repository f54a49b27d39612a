/*
 * Splits key=value words into a map and marks each entry as it is read, so Finish, called after
 * the last read, can report leftovers. Has does not mark anything.
 */
#include "params.h"

#include "text.h"

Params::Params(const std::vector<std::string>& words, std::size_t first, int line) : line_(line) {
    for (std::size_t i = first; i < words.size(); ++i) {
        // The first '=' splits: a=b=c gives a the value b=c, and a= an empty one.
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0) Fail(line, "expected key=value, got '" + words[i] + "'");
        const std::string key = words[i].substr(0, eq);
        if (entries_.count(key) != 0) Fail(line, "'" + key + "' given twice");
        entries_[key] = Entry{words[i].substr(eq + 1), false};
    }
}

std::string Params::Text(const std::string& key, const std::string& fallback) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return fallback;
    found->second.used = true;
    return found->second.value;
}

// The fallback skips the range check, so -1 can stand for "not given" beside a range of 0..64.
int Params::Integer(const std::string& key, int fallback, int lo, int hi) {
    return Has(key) ? ParseInt(Text(key, ""), lo, hi, line_, key) : fallback;
}

int Params::Hex(const std::string& key, int fallback, int lo, int hi) {
    return Has(key) ? ParseHex(Text(key, ""), lo, hi, line_, key) : fallback;
}

// Marks everything used, so the caller must reject unknown keys itself.
std::vector<std::pair<std::string, std::string>> Params::All() {
    std::vector<std::pair<std::string, std::string>> all;
    for (auto& entry : entries_) {
        entry.second.used = true;
        all.emplace_back(entry.first, entry.second.value);
    }
    return all;
}

void Params::Finish(const std::string& context) const {
    for (const auto& entry : entries_)
        if (!entry.second.used) Fail(line_, "unknown parameter '" + entry.first + "' for " + context);
}
