// The 14-byte SZDD header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace szdd {

// Appends a mode-A header with no recorded last character.
void appendHeader(std::vector<std::uint8_t>& file, std::uint32_t expandedLength);

// Checks the header at the start of `file` and returns the expanded length it records.
// Throws FormatError naming the first problem found.
std::uint32_t readHeader(const std::uint8_t* file, std::size_t size);

}  // namespace szdd
