// Longest match at every position, as the body's window sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "padded_data.h"

namespace szdd {

// The longest match at every position, in two arrays indexed by position. No initial
// values: the arrays are large, and each element is written by the thread that owns its
// part, which so also first touches the memory.
struct Matches {
    explicit Matches(std::size_t size) : length(new std::uint8_t[size]), distance(new std::uint16_t[size]) {}

    // 3..18, or 0 where no match of at least 3 bytes exists. The parser replaces each with
    // the step it takes from there.
    std::unique_ptr<std::uint8_t[]> length;
    // 1..4096 back, written only where there is a match: the pages of a stretch that does
    // not repeat itself are never touched.
    std::unique_ptr<std::uint16_t[]> distance;
};

// For each of the positions of `data`, the longest match (capped at 18 and at the
// data's end) that a back-reference can copy: from any of the 4096 preceding window bytes,
// the initial blanks included, overlapping the bytes being produced if need be. Exact, not a
// heuristic.
Matches findLongestMatches(const PaddedData& data);

// How many slices findLongestMatches cuts `size` bytes into, to be matched in parallel.
std::size_t sliceCountFor(std::size_t size);

}  // namespace szdd
