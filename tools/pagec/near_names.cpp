/*
 * Decides whether two names are close enough for one to be a slip for the other, and says how they
 * differ. KeyOf reduces a name once, and NearMiss then compares two keys, from the cheapest test
 * to the edit distance, so that most pairs need no distance table. It needs the original texts as
 * well, to tell a difference in case from one in spacing, so each key must come from the text
 * passed with it. Nearest runs this over a list of candidates, and DidYouMean puts its result into
 * words.
 */
#include "near_names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/cp437.h"

namespace {

constexpr unsigned char NoBreakSpace = 0xFF;
// Counted in bytes of the folded name, inner spaces and digits included.
constexpr std::size_t ShortName = 6;

// Letters of code page 437: ASCII and the accented ones from 128 on, up to the shades.
bool IsNameLetter(unsigned char c) { return std::isalpha(c) != 0 || (c >= 0x80 && c < 0xB0); }

// In the C locale tolower changes ASCII letters only, so an accented capital and its small letter
// stay different.
unsigned char Folded(unsigned char c) { return c == NoBreakSpace ? ' ' : static_cast<unsigned char>(std::tolower(c)); }

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of neighbours.
std::size_t Distance(const std::string& a, const std::string& b) {
    // d[i][j] is the number of edits between the first i bytes of a and the first j of b; row and
    // column 0 are pure deletions and insertions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Two neighbours swapped cost one edit instead of two substitutions: 'chlak' is 1 away
            // from 'chalk'.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Spaces single, no-break ones plain, none at the ends; letters as they are.
std::string Collapsed(const std::string& text) {
    std::string out;
    for (const char byte : text) {
        const bool space = byte == ' ' || static_cast<unsigned char>(byte) == NoBreakSpace;
        // A space is added only after another character, so leading ones vanish and at most one is
        // left at the end to remove.
        if (!space)
            out += byte;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

// 'Cairnview  1.9' gives folded 'cairnview 1.9', others '1.9' and nine counted letters.
NameKey KeyOf(const std::string& name) {
    NameKey key;
    for (const char byte : name) {
        const unsigned char c = Folded(static_cast<unsigned char>(byte));
        if (c == ' ') {
            if (!key.folded.empty() && key.folded.back() != ' ') key.folded += ' ';
            continue;
        }
        key.folded += static_cast<char>(c);
        // Letters 32 apart share a counter. Sharing can only make two names look closer, so
        // NearMiss may compute a distance in vain but loses no near name by it.
        if (!IsNameLetter(c))
            key.others += static_cast<char>(c);
        else
            ++key.letters[c % key.letters.size()];
    }
    if (!key.folded.empty() && key.folded.back() == ' ') key.folded.pop_back();
    return key;
}

std::string NearMiss(const NameKey& name, const NameKey& other, const std::string& nameText,
                     const std::string& otherText) {
    // A sign more or less is enough to part two names: 'Chalk-Dragons' is no near miss of 'Chalk
    // Dragons', as others is '-' in one and empty in the other.
    if (nameText == otherText || name.others != other.others) return "";
    if (name.folded == other.folded) {
        if (Lowered(nameText) == Lowered(otherText)) return "only in letter case";
        if (Collapsed(nameText) == Collapsed(otherText)) return "only in its spacing";
        return "only in letter case and spacing";
    }
    // The shorter name sets the limit: five bytes against six allow one edit, six against seven
    // allow two.
    const std::size_t limit = std::min(name.folded.size(), other.folded.size()) < ShortName ? 1 : 2;
    const std::size_t longer = std::max(name.folded.size(), other.folded.size());
    // An insertion or deletion changes the length by one, so names whose lengths differ by more
    // than the limit cannot be within it.
    if (longer - std::min(name.folded.size(), other.folded.size()) > limit) return "";
    // Each edit changes the letters' counts by two at most: most names are far apart after a few of them.
    const int most = static_cast<int>(2 * limit);
    int apart = 0;
    for (std::size_t k = 0; k < name.letters.size() && apart <= most; ++k)
        apart += std::abs(name.letters[k] - other.letters[k]);
    if (apart > most) return "";
    const std::size_t distance = Distance(name.folded, other.folded);
    if (distance > limit) return "";
    // The distance is 1 or 2 here, since equal folded names have returned above. A missing space
    // counts as a letter too: 'chalkdragons' is one away from 'chalk dragons'.
    return distance == 1 ? "by one letter" : "by two letters";
}

// A candidate equal to name is passed over, because NearMiss returns an empty text for it.
std::string Nearest(const std::string& name, const std::vector<std::string>& candidates) {
    const NameKey key = KeyOf(name);
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        const NameKey other = KeyOf(candidate);
        if (NearMiss(key, other, name, candidate).empty()) continue;
        const std::size_t distance = Distance(key.folded, other.folded);
        // Of equally near candidates the earlier one stays. One that differs only in case or
        // spacing has distance 0 and so beats any with a real edit.
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates) {
    const std::string best = Nearest(name, candidates);
    return best.empty() ? "" : "; did you mean '" + Cp437ToUtf8(best) + "'?";
}
