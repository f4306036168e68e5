// Choice of literals and back-references that makes the body as small as possible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace szdd {

// A stretch of the data that every parse passes through from its first position to its end,
// and what the cheapest parse spends on it.
struct ParsedPiece {
    std::size_t begin;
    std::size_t end;
    std::uint64_t bits;   // control bits included
    std::uint64_t items;  // literals and references
};

// Replaces each of the `size` longest match lengths with the step a cheapest parse takes
// from its position: 1 for a literal, or the length of a back-reference at the match's
// distance. Only the steps on the path from position 0 are ever taken. Returns that parse,
// cut into pieces in order.
std::vector<ParsedPiece> chooseSteps(std::uint8_t* lengths, std::size_t size);

}  // namespace szdd
