// An SZDD file read as a stream: its header first, then its body a piece at a time, in the
// same few hundred kilobytes of memory whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "expanding_reader.h"
#include "input_file.h"
#include "stream_expander.h"

namespace szdd
{

class SzddReader
{
public:
    SzddReader();
    ~SzddReader();
    SzddReader(const SzddReader&) = delete;
    SzddReader& operator=(const SzddReader&) = delete;

    // Reads and checks the header of `input`, and refuses a file longer than any body for
    // the length it records. False, having said why, when it cannot be expanded.
    bool open(InputFile& input);

    std::uint32_t expandedLength() const
    {
        return expander_->expandedLength();
    }

    // Sets `bytes` and `count` to the next piece of the expanded file, valid until the next
    // call; a count of 0 at the end. False, having said why, when reading fails or the body
    // proves bad; the pieces before are no good then.
    bool next(const std::uint8_t** bytes, std::size_t* count);

private:
    static constexpr std::size_t kInputPiece = std::size_t{ 1 } << 16;

    InputFile* input_ = nullptr;
    std::unique_ptr<StreamExpander> expander_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::optional<ExpandingReader> body_;
};

}  // namespace szdd
