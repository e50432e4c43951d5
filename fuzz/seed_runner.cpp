// A fuzz target as a plain program, where libFuzzer is missing: runs the target once over
// each file named and every file of each folder named (its seeds), as libFuzzer runs a
// corpus. The tests run it, so that every target keeps compiling and its checks keep
// holding on the seeds; a broken check stops the program on the input that broke it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char* argv[]) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path named(argv[i]);
        if (!fs::is_directory(named)) {
            inputs.push_back(named);
            continue;
        }
        std::vector<fs::path> seeds;
        for (const fs::directory_entry& entry : fs::directory_iterator(named))
            if (entry.is_regular_file())
                seeds.push_back(entry.path());
        std::sort(seeds.begin(), seeds.end());
        inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s SEED_FILE_OR_FOLDER...: no input found\n", argv[0]);
        return 64;
    }
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        // Named before it runs: a broken check ends the program on this input.
        std::fprintf(stderr, "running %s (%zu bytes)\n", input.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs run, no finding\n", inputs.size());
    return 0;
}
