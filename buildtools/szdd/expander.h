// Expansion of an SZDD file held in memory, through the streaming expander.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stream_expander.h"

namespace szdd
{

// Receives the expanded bytes in order, a piece at a time.
using ByteSink = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

// What is wrong with a body that `expander` has failed or finished without completing.
std::string bodyProblem(const StreamExpander& expander);

// Expands the SZDD file `file` into `sink`. Throws FormatError naming the problem when the
// header is bad, the body ends inside a back-reference, or the body's output disagrees with
// the length in the header; `sink` may have had part of the output by then. Reads nothing
// outside `file`.
void expand(const std::uint8_t* file, std::size_t size, const ByteSink& sink);

// The same, collecting the whole output.
std::vector<std::uint8_t> expand(const std::uint8_t* file, std::size_t size);

}  // namespace szdd
