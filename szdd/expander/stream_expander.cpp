#include "stream_expander.h"

#include <cstring>

namespace szdd
{
namespace
{

// The most a group occupies and yields.
constexpr std::size_t kGroupMaxSize = 1 + kItemsPerGroup * kReferenceSize;
constexpr std::uint32_t kGroupMaxOutput = kItemsPerGroup * kMaxMatch;

// Writes the back-reference low, high at `to`, the slot of output position `position`, and
// returns its length. The window's bytes lie before `to`, and there is room for kMaxMatch
// bytes at it whatever the length.
inline std::size_t copyReference(std::uint8_t* to, std::uint32_t position, unsigned low, unsigned high)
{
    const unsigned ring = low | ((high >> 4) << 8);
    const std::size_t length = (high & 0x0F) + kMinMatch;
    // 1 to 4096 back; 32-bit arithmetic is exact here, as the window divides 2^32.
    const std::size_t distance = ((kFirstWritePosition - 1 + position - ring) & kWindowMask) + 1;
    const std::uint8_t* const from = to - distance;
    if (distance >= kMaxMatch)
    {
        // Most references are short: one 8-byte copy, the rest only when needed.
        std::memcpy(to, from, 8);
        if (length > 8)
        {
            std::memcpy(to + 8, from + 8, kMaxMatch - 8);
        }
    }
    else
    {
        // Overlaps the bytes it produces: one at a time, so that they repeat.
        for (std::size_t i = 0; i < length; ++i)
        {
            to[i] = from[i];
        }
    }
    return length;
}

}  // namespace

HeaderStatus checkHeader(const std::uint8_t* bytes, std::size_t size, std::uint32_t* expandedLength)
{
    if (size < kHeaderSize)
    {
        return HeaderStatus::kTooShort;
    }
    if (std::memcmp(bytes, kMagic.data(), kMagic.size()) != 0)
    {
        return HeaderStatus::kWrongMagic;
    }
    if (bytes[kModeOffset] != kModeLzss)
    {
        return HeaderStatus::kUnsupportedMode;
    }
    std::uint32_t length = 0;
    for (unsigned i = 0; i < 4; ++i)
    {
        length |= static_cast<std::uint32_t>(bytes[kLengthOffset + i]) << (8 * i);
    }
    *expandedLength = length;
    return HeaderStatus::kValid;
}

void StreamExpander::start(std::uint32_t expandedLength)
{
    std::memset(buffer_, kWindowFill, kWindowSize);
    filled_ = kWindowSize;
    expectedLength_ = expandedLength;
    position_ = 0;
    status_ = ExpandStatus::kExpanding;
    control_ = 0;
    itemsLeft_ = 0;
    haveLowByte_ = false;
    lowByte_ = 0;
}

std::size_t StreamExpander::expand(const std::uint8_t* input, std::size_t size)
{
    const std::uint8_t* in = input;
    const std::uint8_t* const end = input + size;
    std::uint8_t* to = buffer_ + filled_;
    const std::uint8_t* const full = buffer_ + kWindowSize + kPieceSize;
    std::uint32_t position = position_;
    // Locals: stores through `to` might otherwise be taken to change the members.
    const std::uint32_t expected = expectedLength_;

    while (status_ == ExpandStatus::kExpanding && to < full)
    {
        if (itemsLeft_ == 0)
        {
            // Whole groups within the input and the header's length, with a literal run's
            // copy of 8 bytes to spare after them: no checks per item.
            while (to < full && static_cast<std::size_t>(end - in) >= kGroupMaxSize + kItemsPerGroup &&
                   expected - position >= kGroupMaxOutput)
            {
                unsigned kinds = *in++;  // the items still to come, lowest first; 1 for a literal
                unsigned left = kItemsPerGroup;
                for (;;)
                {
                    // The literals up to the next reference, as one copy: fewer turns to guess.
                    const unsigned run = static_cast<unsigned>(__builtin_ctz(~kinds));
                    std::memcpy(to, in, kItemsPerGroup);
                    to += run;
                    in += run;
                    position += run;
                    left -= run;
                    if (left == 0)
                    {
                        break;
                    }
                    const std::size_t length = copyReference(to, position, in[0], in[1]);
                    to += length;
                    in += kReferenceSize;
                    position += static_cast<std::uint32_t>(length);
                    kinds >>= run + 1;
                    if (--left == 0)
                    {
                        break;
                    }
                }
            }
            if (to >= full || in == end)
            {
                break;
            }
            control_ = *in++;
            itemsLeft_ = kItemsPerGroup;
        }
        // One item at a time, near the end of the input or of the header's length.
        if (in == end)
        {
            break;
        }
        if (control_ & 1)
        {
            if (position == expectedLength_)
            {
                status_ = ExpandStatus::kPastLength;
                break;
            }
            *to++ = *in++;
            ++position;
        }
        else
        {
            if (!haveLowByte_)
            {
                lowByte_ = *in++;
                haveLowByte_ = true;
                if (in == end)
                {
                    break;
                }
            }
            const unsigned high = *in++;
            haveLowByte_ = false;
            if ((high & 0x0F) + kMinMatch > expectedLength_ - position)
            {
                status_ = ExpandStatus::kPastLength;
                break;
            }
            const std::size_t length = copyReference(to, position, lowByte_, high);
            to += length;
            position += static_cast<std::uint32_t>(length);
        }
        control_ >>= 1;
        --itemsLeft_;
    }
    filled_ = static_cast<std::size_t>(to - buffer_);
    position_ = position;
    return static_cast<std::size_t>(in - input);
}

void StreamExpander::takeOutput()
{
    // The last window's worth of bytes stays for the references still to come.
    std::memmove(buffer_, buffer_ + filled_ - kWindowSize, kWindowSize);
    filled_ = kWindowSize;
}

ExpandStatus StreamExpander::finish()
{
    if (status_ == ExpandStatus::kExpanding)
    {
        if (haveLowByte_)
        {
            status_ = ExpandStatus::kEndsInsideReference;
        }
        else if (position_ != expectedLength_)
        {
            status_ = ExpandStatus::kShortOfLength;
        }
        else
        {
            status_ = ExpandStatus::kComplete;
        }
    }
    return status_;
}

}  // namespace szdd
