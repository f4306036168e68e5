// Prints the smallest SZDD file size any parse can reach for the file named on the command
// line: the tests' exhaustive reference, independent of the packer's own match finder.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "reference_parse.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: minimum_size FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "minimum_size: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), {});
    const std::size_t kHeaderSize = 14;
    std::printf("%zu\n", kHeaderSize + szdd_test::minimumBodySize(data));
    return 0;
}
