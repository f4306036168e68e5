// The packer's compressor on bytes held in a vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace szdd_test
{

// The SZDD file the compressor makes of the `size` bytes at `data`, or nothing (not even a
// header) when it fails.
std::vector<std::uint8_t> compressBytes(const std::uint8_t* data, std::size_t size);

inline std::vector<std::uint8_t> compressBytes(const std::vector<std::uint8_t>& data)
{
    return compressBytes(data.data(), data.size());
}

}  // namespace szdd_test
