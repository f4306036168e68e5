// Compression of a whole input into an SZDD file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format.h"
#include "heap_array.h"
#include "match_finder.h"
#include "padded_data.h"

namespace szdd
{

// The longest input compress() takes: a payload the installer expands. (The match finder
// numbers the window's blanks and the data together in 32 bits, which that leaves room for.)
inline constexpr std::uint64_t kMaxInputLength = kMaxPayloadLength;
static_assert(kMaxInputLength <= kMaxExpandedLength - kWindowSize);

enum class CompressStatus
{
    kCompressed,
    kTooLong,       // more than kMaxInputLength bytes
    kOutOfMemory,   // no room for the matches or the file
    kInconsistent,  // the body and its parse disagree on its size: a fault of this code
};

// Compresses one input after another on the calling thread. About a quarter of a megabyte
// of match trees: allocate it once, on the heap.
class Compressor
{
public:
    // Makes `file` the SZDD file for `data`: a mode-A header without a recorded last
    // character, and the smallest body the format allows. Unless it returns kCompressed,
    // what `file` holds is of no use.
    CompressStatus compress(const PaddedData& data, HeapArray<std::uint8_t>& file);

private:
    MatchTrees trees_;
    Matches matches_;  // as large as the longest input so far
};

}  // namespace szdd
