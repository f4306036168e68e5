// A plain ring-buffer SZDD expander, written straight from the format's rules, to check the
// packer's output and its fast expander against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace szdd_test
{

// The bytes an LZSS body yields, or nothing when it ends inside a back-reference.
std::optional<std::vector<std::uint8_t>> referenceExpandBody(const std::uint8_t* body, std::size_t size);

// The expanded bytes, or nothing when the file is not a well-formed mode-A SZDD file whose
// body yields exactly the header's length.
std::optional<std::vector<std::uint8_t>> referenceExpand(const std::uint8_t* file, std::size_t size);

inline std::optional<std::vector<std::uint8_t>> referenceExpand(const std::vector<std::uint8_t>& file)
{
    return referenceExpand(file.data(), file.size());
}

}  // namespace szdd_test
