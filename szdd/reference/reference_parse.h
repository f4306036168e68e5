// Slow, obviously correct counterparts of the packer's match finder and parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace szdd_test
{

// Longest match at `position`, found by trying all 4096 distances; bytes before the data are
// the window's initial blanks. 0 when no match reaches 3 bytes.
std::size_t referenceLongestMatch(const std::vector<std::uint8_t>& data, std::size_t position);

// True when the byte run at `position` matches `length` bytes at `distance` back.
bool matchesAt(const std::vector<std::uint8_t>& data, std::size_t position, std::size_t distance,
               std::size_t length);

// Fewest body bytes of any parse: a shortest path over every reference length available at
// every position, a literal costing 9 bits and a reference 17.
std::size_t minimumBodySize(const std::vector<std::uint8_t>& data);

}  // namespace szdd_test
