// What a check found wrong with one input: where in the file, what, and what to do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace inputs
{

struct Finding
{
    bool warning = false;  // a warning lets the build go on
    std::string where;     // "line 3, byte 17" or "offset 60"; empty for the file as a whole
    std::string what;
};

// Every fault of one input, in the order of the file.
using Findings = std::vector<Finding>;

inline Finding errorAt(std::string where, std::string what)
{
    return { false, std::move(where), std::move(what) };
}
inline Finding warningAt(std::string where, std::string what)
{
    return { true, std::move(where), std::move(what) };
}
inline std::string offset(std::uint64_t at)
{
    return "offset " + std::to_string(at);
}

// "0x41" for a byte.
inline std::string hexByte(std::uint8_t byte)
{
    const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

}  // namespace inputs
