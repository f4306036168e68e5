// What is wrong with an SZDD file, as the packer's messages tell of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "stream_expander.h"

namespace szdd
{

// What is wrong with the header at the start of `file`, which checkHeader found `status`.
std::string headerProblem(HeaderStatus status, const std::uint8_t* file, std::size_t size);

// What is wrong with a body that `expander` has failed or finished without completing.
std::string bodyProblem(const StreamExpander& expander);

}  // namespace szdd
