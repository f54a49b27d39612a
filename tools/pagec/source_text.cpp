/*
 * Helpers for text of one character a byte. Characters go to the <cctype> functions as unsigned
 * char, because those are undefined for negative values, which code page bytes from 0x80 on can
 * be.
 */
#include "source_text.h"

#include <algorithm>
#include <cctype>

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool IsBoxCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0xB3 && u <= 0xDA;
}

int SlotNumber(const std::string& field, int last) {
    // With at most two digits let through, std::stoi cannot throw. With last 24, "07" gives 7,
    // while "25" and "00" give 0.
    if (field.empty() || field.size() > 2 || !std::all_of(field.begin(), field.end(), IsDigit)) return 0;
    const int number = std::stoi(field);
    return number <= last ? number : 0;
}
