// Expansion of an SZDD file held in memory, through the reader the packer and the installer
// use; bad files throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace szdd
{

// Data that is not a well-formed SZDD file.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Receives the expanded bytes in order, a piece at a time.
using ByteSink = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

// Checks the header at the start of `file` and returns the expanded length it records.
// Throws FormatError naming the first problem found.
std::uint32_t readHeader(const std::uint8_t* file, std::size_t size);

// Expands the SZDD file `file` into `sink`. Throws FormatError naming the problem when the
// header is bad, the body ends inside a back-reference, or the body's output disagrees with
// the length in the header; `sink` may have had part of the output by then. Reads nothing
// outside `file`.
void expand(const std::uint8_t* file, std::size_t size, const ByteSink& sink);

// The same, collecting the whole output.
std::vector<std::uint8_t> expand(const std::uint8_t* file, std::size_t size);

}  // namespace szdd
