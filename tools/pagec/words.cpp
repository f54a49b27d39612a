/*
 * Spells numbers and names for prose. NumberInWords takes a number apart at the hundreds and
 * thousands and calls itself on the pieces; OrdinalInWords reworks the last word of its result, so
 * the two must agree on spelling and on the space and hyphen between words.
 */
#include "words.h"

#include <cctype>

namespace {

const char* const UnitTable[20] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                                   "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                   "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const TensTable[10] = {"",      "",      "twenty",  "thirty", "forty",
                                   "fifty", "sixty", "seventy", "eighty", "ninety"};
// The ordinals that are not the number with "th".
const char* const UnitOrdinalTable[13] = {"zeroth",  "first",  "second", "third", "fourth",   "fifth",  "sixth",
                                          "seventh", "eighth", "ninth",  "tenth", "eleventh", "twelfth"};

}  // namespace

std::string NumberInWords(int number) {
    if (number < 0) return "minus " + NumberInWords(-number);
    if (number < 20) return UnitTable[number];
    if (number < 100)
        return std::string(TensTable[number / 10]) + (number % 10 != 0 ? "-" + NumberInWords(number % 10) : "");
    if (number < 1000)
        return NumberInWords(number / 100) + " hundred" +
               (number % 100 != 0 ? " and " + NumberInWords(number % 100) : "");
    // The "and" goes only before a rest below 100: 2005 is "two thousand and five", 2105 "two
    // thousand one hundred and five".
    const int rest = number % 1000;
    return NumberInWords(number / 1000) + " thousand" +
           (rest == 0    ? ""
            : rest < 100 ? " and " + NumberInWords(rest)
                         : " " + NumberInWords(rest));
}

std::string OrdinalInWords(int number) {
    const std::string words = NumberInWords(number);
    // Only the last word takes the ordinal's ending.
    const std::size_t cut = words.find_last_of(" -") == std::string::npos ? 0 : words.find_last_of(" -") + 1;
    const std::string last = words.substr(cut);
    const std::string head = words.substr(0, cut);
    for (int unit = 0; unit < 13; ++unit)
        if (last == UnitTable[unit]) return head + UnitOrdinalTable[unit];
    // Tens swap their 'y' for "ieth", as in "thirtieth"; what is left, such as "fourteen" or
    // "hundred", just takes "th".
    if (last.back() == 'y') return head + last.substr(0, last.size() - 1) + "ieth";
    return head + last + "th";
}

std::string OrdinalInDigits(int number) {
    // The last two digits are tried before the last one, so 112 gives "112th" but 122 gives
    // "122nd".
    const int tens = number % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : number % 10 == 1       ? "st"
                         : number % 10 == 2       ? "nd"
                         : number % 10 == 3       ? "rd"
                                                  : "th";
    return std::to_string(number) + suffix;
}

std::string Possessive(const std::string& name) {
    // The empty test guards back(), which is undefined on an empty string; an empty name gives
    // "'s".
    return name + (!name.empty() && (name.back() == 's' || name.back() == 'S') ? "'" : "'s");
}

std::string Counted(int count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}
