// Choice of literals and back-references that makes the body as small as possible.
#pragma once

#include <cstddef>
#include <cstdint>

namespace szdd
{

// Replaces each of the `size` longest match lengths with the step a cheapest parse takes
// from its position: 1 for a literal, or the length of a back-reference at the match's
// distance. Only the steps on the path from position 0 are ever taken. Returns the bits that
// parse spends, its control bits included.
std::uint64_t chooseSteps(std::uint8_t* lengths, std::size_t size);

}  // namespace szdd
