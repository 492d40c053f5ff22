// The test suite's stand-in for libFuzzer: runs a target's input function once on every file
// under the folders (or files) given, in name order, so the kept seeds and past findings are
// checked by every build, with the compiler and sanitizers of that build. A broken promise
// aborts in the target; a file that cannot be read fails the run.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& given) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(given))
        return {given};
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(given))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& file : Inputs(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::cerr << "cannot read " << file << "\n";
                return 1;
            }
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            // A copy of exactly the input's size, so reading past its end is caught as libFuzzer
            // would catch it.
            const std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
            std::cout << file.filename().string() << "\n" << std::flush;
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++count;
        }
    }
    std::cout << count << " inputs, every one kept its promises\n";
    return count > 0 ? 0 : 1;
}
