// An input read forward in pieces, so that the checks of a text keep the same small amount
// of memory whatever its size.
#pragma once

#include <cstdint>
#include <vector>

#include "input_file.h"

namespace inputs
{

class PieceReader
{
public:
    static constexpr std::size_t kPieceBytes = std::size_t{ 1 } << 16;

    explicit PieceReader(InputFile& file);

    // Whether the file holds a byte at `at`. A position a few bytes before the last one asked
    // for stays readable, for a look-ahead that comes back.
    bool has(std::uint64_t at)
    {
        if (at >= end_)
            return false;
        if (at < start_ || at >= start_ + piece_.size())
            load(at);
        return at < start_ + piece_.size();
    }
    // The byte at `at`, which has() granted.
    std::uint8_t operator[](std::uint64_t at) const
    {
        return piece_[static_cast<std::size_t>(at - start_)];
    }

private:
    static constexpr std::size_t kLookBack = 8;

    void load(std::uint64_t at);

    InputFile& file_;
    std::vector<std::uint8_t> piece_;
    std::uint64_t start_ = 0;
    std::uint64_t end_;  // the file's size, or where reading it stopped short
};

}  // namespace inputs
