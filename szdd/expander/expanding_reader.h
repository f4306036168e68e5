// The body of an SZDD file read and expanded a piece at a time: the compressed bytes pulled
// through the caller's read function into the caller's buffer, the expansion handed out from
// the expander's own. The installer and the packer read their payloads with it. No exceptions,
// no heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stream_expander.h"

namespace szdd
{

// Reads up to `size` compressed bytes from `source` into `buffer`: how many were read, 0 at
// the end of the file, negative when reading failed.
using ReadFunction = std::ptrdiff_t (*)(void* source, std::uint8_t* buffer, std::size_t size);

enum class PieceStatus
{
    kPiece,       // a piece of the expansion is handed out
    kEnd,         // the last piece was handed out before: the body was whole
    kReadFailed,  // the read function failed
    kBadBody,     // the body proved bad: the expander's status says how
};

class ExpandingReader
{
public:
    // Expands with `expander`, which has been started on the length the header records, what
    // `read` gives from `source` through `input`, a buffer of `inputSize` bytes.
    ExpandingReader(StreamExpander& expander, ReadFunction read, void* source, std::uint8_t* input,
                    std::size_t inputSize)
        : expander_(expander), read_(read), source_(source), input_(input), inputSize_(inputSize)
    {
    }
    ExpandingReader(const ExpandingReader&) = delete;
    ExpandingReader& operator=(const ExpandingReader&) = delete;

    // Sets `bytes` and `count` to the next piece of the expansion, valid until the next call:
    // each piece but the last holds at least StreamExpander::kPieceSize bytes, and the last,
    // which may be empty, comes once the body has proved whole. The pieces handed out before
    // a failure are no good.
    PieceStatus next(const std::uint8_t** bytes, std::size_t* count);

private:
    StreamExpander& expander_;
    const ReadFunction read_;
    void* const source_;
    std::uint8_t* const input_;
    const std::size_t inputSize_;
    std::size_t used_ = 0;    // of the input in the buffer
    std::size_t filled_ = 0;  // input in the buffer
    bool handedOut_ = false;  // the expander's output went to the caller
    bool ended_ = false;      // the input has ended
    bool finished_ = false;   // the last piece went to the caller
};

}  // namespace szdd
