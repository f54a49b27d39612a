// Small tests and changes of case on the source text, one byte a character.
#pragma once

#include <string>

std::string Upper(std::string text);
std::string Lower(std::string text);
// Empty or spaces alone.
bool IsBlank(const std::string& text);
bool IsLetter(char c);
bool IsDigit(char c);
// Box-drawing characters of code page 437, between the shades and the blocks.
bool IsBoxCharacter(char c);
// A one-digit or two-digit number field from 1 to last; 0 when it is not one.
int SlotNumber(const std::string& field, int last);
