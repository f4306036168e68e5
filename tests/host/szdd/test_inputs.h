// Deterministic inputs for the packer's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace szdd_test
{

std::vector<std::uint8_t> bytesOf(const std::string& text);

// Bytes drawn uniformly from the first `alphabet` letters of "ab cdefgh..." (blank included).
std::vector<std::uint8_t> randomText(std::size_t size, unsigned alphabet, std::uint32_t seed);

// Uniform random bytes: nothing to compress.
std::vector<std::uint8_t> randomBytes(std::size_t size, std::uint32_t seed);

// Bytes with the make-up of a 32-bit program: instruction-like snippets with addresses from a
// small pool, pointer tables, import names and padding runs.
std::vector<std::uint8_t> executableLike(std::size_t size, std::uint32_t seed);

}  // namespace szdd_test
