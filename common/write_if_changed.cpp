#include "common/write_if_changed.h"

#include <fstream>
#include <iterator>

bool WriteIfChanged(const std::string& path, const std::string& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes)
            return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes) {
    return WriteIfChanged(path, std::string(bytes.begin(), bytes.end()));
}
