// The tools' and editor programs' one way to write a generated file: left alone when it already holds
// exactly the new bytes, so that its time stays and nothing that depends on it is rebuilt.
#pragma once

#include <string>
#include <vector>

// False when the file cannot be written.
bool WriteIfChanged(const std::string& path, const std::string& bytes);
bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes);
