/*
 * Reads and writes whole files as raw bytes, with both streams in binary mode so that no newline
 * translation alters them.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>

namespace szdd_test
{

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace szdd_test
