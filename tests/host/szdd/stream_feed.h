// Drives the streaming expander the way a reader of a file would, in pieces of given sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stream_expander.h"

namespace szdd_test
{

struct StreamResult
{
    szdd::HeaderStatus header = szdd::HeaderStatus::kValid;
    szdd::ExpandStatus body = szdd::ExpandStatus::kExpanding;
    std::vector<std::uint8_t> output;
    // Every piece handed on before the last reached the expander's piece size.
    bool piecesFull = true;
};

// Expands `file`, giving the body in pieces whose sizes cycle through `pieceSizes`; output is
// taken whenever the expander says it is full, and once more at the end.
StreamResult streamExpand(const std::uint8_t* file, std::size_t size,
                          const std::vector<std::size_t>& pieceSizes);

inline StreamResult streamExpand(const std::vector<std::uint8_t>& file,
                                 const std::vector<std::size_t>& pieceSizes)
{
    return streamExpand(file.data(), file.size(), pieceSizes);
}

}  // namespace szdd_test
