// Names that differ from another only by letter case, spacing or an edit of a letter or two, which is how a
// group's or a title's name is misspelt: the ledger warns of them, and messages about an unknown name suggest
// the known one.
#pragma once

#include <array>
#include <string>
#include <vector>

// A name as the comparison sees it, made once for comparing it with many.
struct NameKey {
    std::string folded;  // lower case, spaces (no-break ones too) single and trimmed
    std::string others;  // its characters that are neither letters nor spaces, in order: digits must agree
    std::array<unsigned char, 32> letters{};  // how often each letter occurs, to pass over the far ones quickly
};
NameKey KeyOf(const std::string& name);

// How name differs from other when it is near enough to be a misspelling of it ("only in letter case", "by two
// letters"); empty when they are the same name or too far apart. Names of fewer than six letters may differ by
// one letter, longer ones by two; digits and other signs must agree (Cairnview 1.9 is no misspelling of 1.2).
std::string NearMiss(const NameKey& name, const NameKey& other, const std::string& nameText,
                     const std::string& otherText);
// Of the candidates, the one nearest to name among those it is a near miss of; empty when none is.
std::string Nearest(const std::string& name, const std::vector<std::string>& candidates);
// "; did you mean 'Chalk Dragons'?" with the nearest candidate, or empty. Names are in code page 437, the text
// is UTF-8.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates);
