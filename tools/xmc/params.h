// The key=value words of an instrument line or a command, each key once; a key nobody took is an error.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Params {
public:
    // The words from `first` on; a word that is not key=value, or a key given twice, fails at `line`.
    Params(const std::vector<std::string>& words, std::size_t first, int line);

    int Line() const { return line_; }
    bool Has(const std::string& key) const { return entries_.count(key) != 0; }
    std::string Text(const std::string& key, const std::string& fallback);
    int Integer(const std::string& key, int fallback, int lo, int hi);
    int Hex(const std::string& key, int fallback, int lo, int hi);
    // Every key taken, in key order.
    std::vector<std::pair<std::string, std::string>> All();
    // Fails on the first key not taken, naming `context`.
    void Finish(const std::string& context) const;

private:
    struct Entry {
        std::string value;
        bool used;
    };
    std::map<std::string, Entry> entries_;
    int line_;
};
