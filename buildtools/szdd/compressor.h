// Compression of a whole input into an SZDD file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "padded_data.h"

namespace szdd {

// The SZDD file for `data`, with the smallest body the format allows.
// Throws FormatError when `data` is too long for the header's 32-bit length.
std::vector<std::uint8_t> compress(const PaddedData& data);
// The same for data that lies elsewhere; it is copied first.
std::vector<std::uint8_t> compress(const std::uint8_t* data, std::size_t size);

// Starts the threads that compressing `size` bytes will use, for a caller that has the
// data still to read.
void prepareToCompress(std::uint64_t size);

}  // namespace szdd
