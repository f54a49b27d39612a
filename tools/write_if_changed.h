// The build-time tools' one way to write a generated file: left alone when it already holds exactly the
// new text, so that its time stays and nothing that depends on it is rebuilt.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

// False when the file cannot be written.
inline bool WriteIfChanged(const std::string& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text)
            return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}
