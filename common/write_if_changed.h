// The tools' and editor programs' one way to write an output: left alone when it already holds exactly the
// new bytes, so that its time stays and nothing that depends on it is rebuilt; else written whole to a
// temporary file beside it and renamed over it, so that no reader ever sees half of it.
#pragma once

#include <string>
#include <vector>

// False with the problem, to follow "FILE: ", when the path is a folder, a device or anything but a regular
// file (which is never read to compare), or when the file cannot be written.
bool WriteIfChanged(const std::string& path, const std::string& bytes, std::string& problem);
bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes, std::string& problem);
