// Runs a fuzz target over saved inputs, outside libFuzzer: each argument is an input file, or a folder of
// them. The inputs that once crashed or hung a reader stay in the test suite this way.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path at = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(at)) {
            for (const auto& entry : std::filesystem::directory_iterator(at)) files.push_back(entry.path());
        } else {
            files.push_back(at);
        }
        for (const auto& file : files) {
            if (!Replay(file)) {
                std::fprintf(stderr, "replay: cannot read %s\n", file.string().c_str());
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
