// Expansion of an SZDD file as a stream: the header checked from its first bytes, then the
// body fed in pieces of any size and the output taken from one fixed buffer. No exceptions,
// no heap, nothing read or written outside the caller's bytes and the object itself, so the
// installer and the packer expand with the same code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format.h"

namespace szdd
{

enum class HeaderStatus
{
    kValid,
    kTooShort,         // fewer than kHeaderSize bytes
    kWrongMagic,       // not an SZDD file
    kUnsupportedMode,  // a compression mode other than 'A'
};

// Checks the header at the start of `bytes` (kHeaderSize of its `size` bytes are read) and,
// when it is valid, stores the expanded length it records.
HeaderStatus checkHeader(const std::uint8_t* bytes, std::size_t size, std::uint32_t* expandedLength);

enum class ExpandStatus
{
    kExpanding,            // the body is good so far
    kComplete,             // finished: exactly the header's length came out
    kPastLength,           // the body yields more than the header's length
    kEndsInsideReference,  // finished after the first byte of a back-reference
    kShortOfLength,        // finished with fewer bytes than the header's length
};

class StreamExpander
{
public:
    // Output gathers until there is at least this much of it: few enough pieces that the
    // calls to write them cost little beside the copying.
    static constexpr std::size_t kPieceSize = std::size_t{ 1 } << 18;

    // Begins a body that must expand to `expandedLength` bytes. Needed before anything else,
    // also on a new object: the object starts without the cost of clearing its buffer.
    void start(std::uint32_t expandedLength);

    // Expands from `input` until it is used up, kPieceSize bytes of output wait to be taken,
    // or the body proves bad. Returns how many bytes it took; the rest is to be given again
    // once the output has been taken.
    std::size_t expand(const std::uint8_t* input, std::size_t size);

    // The expanded bytes not taken yet; valid until the next call of expand or takeOutput.
    const std::uint8_t* output() const
    {
        return buffer_ + kWindowSize;
    }
    std::size_t outputSize() const
    {
        return filled_ - kWindowSize;
    }
    bool outputFull() const
    {
        return outputSize() >= kPieceSize;
    }
    // The caller has handed the output on; its room is free again.
    void takeOutput();

    // The input has ended: the body's verdict. The last output is still to be taken.
    ExpandStatus finish();

    ExpandStatus status() const
    {
        return status_;
    }
    bool failed() const
    {
        return status_ != ExpandStatus::kExpanding && status_ != ExpandStatus::kComplete;
    }
    std::uint32_t expandedLength() const
    {
        return expectedLength_;
    }
    std::uint32_t expandedSoFar() const
    {
        return position_;
    }

private:
    // A whole group may start just short of a full piece; a copy of a whole match may write
    // past the end of a shorter one.
    static constexpr std::size_t kSlack = kItemsPerGroup * kMaxMatch + kMaxMatch;

    // The window's bytes (blanks at first) lie in front of the output, so that a reference
    // copies from the bytes before it, whatever its distance.
    std::uint8_t buffer_[kWindowSize + kPieceSize + kSlack];
    std::size_t filled_;
    std::uint32_t expectedLength_;
    std::uint32_t position_;  // bytes expanded
    ExpandStatus status_;
    unsigned control_;    // the group's control bits not used yet, lowest next
    unsigned itemsLeft_;  // items of the group still to come
    bool haveLowByte_;    // a back-reference's first byte came at the end of the last input
    std::uint8_t lowByte_;
};

}  // namespace szdd
