// The 14-byte SZDD header, as the packer's messages tell of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "stream_expander.h"

namespace szdd
{

// What is wrong with the header at the start of `file`, which checkHeader found `status`.
std::string headerProblem(HeaderStatus status, const std::uint8_t* file, std::size_t size);

// Checks the header at the start of `file` and returns the expanded length it records.
// Throws FormatError naming the first problem found.
std::uint32_t readHeader(const std::uint8_t* file, std::size_t size);

}  // namespace szdd
