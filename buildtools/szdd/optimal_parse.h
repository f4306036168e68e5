// Choice of literals and back-references that makes the body as small as possible.
#pragma once

#include <cstddef>
#include <cstdint>

#include "match_finder.h"

namespace szdd {

// Sets each match's step to what a cheapest parse takes from there: 1 for a literal, or the
// length of a back-reference at the match's distance. Only the steps on the path from
// position 0 are ever taken. Returns that parse's size in bits, control bits included.
std::uint64_t chooseSteps(Match* matches, std::size_t size);

}  // namespace szdd
