// Numbers and names as the pages' prose writes them: "twenty-one", "second", "21st", "Chalk Dragons'".
#pragma once

#include <string>

// Whole numbers from 0 in words, British style: "one hundred and five", "twenty-one".
std::string NumberInWords(int number);
// "first", "twenty-second", "one hundred and fifth".
std::string OrdinalInWords(int number);
// "1st", "22nd", "113th".
std::string OrdinalInDigits(int number);
// "Chalk Dragons'", "Gloam's".
std::string Possessive(const std::string& name);
// "1 point", "2 points": the count and the word that agrees with it.
std::string Counted(int count, const std::string& one, const std::string& many);
// The text with its first letter in capitals.
std::string Capitalised(std::string text);
