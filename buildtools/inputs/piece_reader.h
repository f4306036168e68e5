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

    // Whether the file holds a byte at `at`; a position outside the piece in memory loads the
    // piece that starts there.
    bool has(std::uint64_t at)
    {
        if (at >= end_)
            return false;
        if (at < start_ || at >= start_ + piece_.size())
            load(at);
        return at < start_ + piece_.size();
    }
    // The byte at `at`, which has() granted, as long as no has() since loaded another piece.
    std::uint8_t operator[](std::uint64_t at) const
    {
        return piece_[static_cast<std::size_t>(at - start_)];
    }

private:
    void load(std::uint64_t at);

    InputFile& file_;
    std::vector<std::uint8_t> piece_;
    std::uint64_t start_ = 0;
    std::uint64_t end_;  // the file's size, or where reading it stopped short
};

}  // namespace inputs
