// Runs the fuzzer's harness once over every file of the folders given, as libFuzzer does when
// handed a corpus, so the stored inputs replay in the ordinary test build, sanitizers included.
// A harness that finds a fault traps; the input it was given is the last one named on stderr.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
        {
            if (entry.is_regular_file())
            {
                inputs.push_back(entry.path());
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs)
    {
        std::fprintf(stderr, "%s\n", input.c_str());
        const std::vector<std::uint8_t> bytes = szdd_test::readBytes(input);
        // libFuzzer never passes a null pointer, not even for an empty input.
        static const std::uint8_t kNone = 0;
        LLVMFuzzerTestOneInput(bytes.empty() ? &kNone : bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
