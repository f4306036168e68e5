// Longest match at every position, as the body's window sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "padded_data.h"

namespace szdd {

// No default values: arrays of these are large, and each element is written once, by the
// thread that owns its part, which so also first touches the memory.
struct Match {
    std::uint16_t distance;  // 1..4096 back; meaningless when length is 0
    std::uint8_t length;     // 3..18, or 0 when no match of at least 3 bytes exists
    std::uint8_t step;       // left for the parser: what the cheapest parse takes from here
};

// For each of the positions of `data`, the longest match (capped at 18 and at the
// data's end) that a back-reference can copy: from any of the 4096 preceding window bytes,
// the initial blanks included, overlapping the bytes being produced if need be. Exact, not a
// heuristic.
std::unique_ptr<Match[]> findLongestMatches(const PaddedData& data);

// How many slices findLongestMatches cuts `size` bytes into, to be matched in parallel.
std::size_t sliceCountFor(std::size_t size);

}  // namespace szdd
