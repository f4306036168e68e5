// Builds SZDD files by hand for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace szdd_test
{

// A mode-A header recording `length`, followed by `body`.
inline std::vector<std::uint8_t> szddFile(std::uint32_t length, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> file = { 'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', 0 };
    for (unsigned shift = 0; shift < 32; shift += 8)
    {
        file.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace szdd_test
