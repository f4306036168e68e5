// Constants of the SZDD file: its header and the LZSS body that follows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace szdd
{

inline constexpr std::array<std::uint8_t, 8> kMagic = { 'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33 };
inline constexpr std::size_t kHeaderSize = 14;
inline constexpr std::size_t kModeOffset = 8;
inline constexpr std::size_t kLengthOffset = 10;
inline constexpr std::uint8_t kModeLzss = 'A';
// The header records the expanded length in 32 bits.
inline constexpr std::uint64_t kMaxExpandedLength = 0xFFFFFFFFu;
// The longest payload of the package: what the installer expands (it counts in signed 32 bits,
// in a process of 2 GiB), and so what the input check and the packer take.
inline constexpr std::uint64_t kMaxPayloadLength = 0x7FFFFFFFu;

// The body's sliding window: a ring of blanks whose first write lands 16 bytes before its end.
inline constexpr std::size_t kWindowSize = 4096;
inline constexpr std::size_t kWindowMask = kWindowSize - 1;
inline constexpr std::size_t kFirstWritePosition = kWindowSize - 16;
inline constexpr std::uint8_t kWindowFill = 0x20;

// A back-reference is two bytes: position low byte, then position high nibble | (length - 3).
inline constexpr std::size_t kMinMatch = 3;
inline constexpr std::size_t kMaxMatch = 18;
inline constexpr std::size_t kReferenceSize = 2;
inline constexpr unsigned kItemsPerGroup = 8;

// Bits an item costs, its share of the control byte included.
inline constexpr unsigned kLiteralBits = 9;
inline constexpr unsigned kReferenceBits = 17;

// Ring position of the byte `distance` (1..4096) back from output position `outputPosition`.
constexpr unsigned ringPositionAt(std::uint64_t outputPosition, std::size_t distance)
{
    return static_cast<unsigned>((kFirstWritePosition + outputPosition - distance) & kWindowMask);
}

// Inverse of ringPositionAt: how far back (1..4096) `ringPosition` lies; 4096 means the byte
// about to be overwritten.
constexpr std::size_t distanceTo(std::uint64_t outputPosition, unsigned ringPosition)
{
    return ((kFirstWritePosition + outputPosition - ringPosition - 1) & kWindowMask) + 1;
}

}  // namespace szdd
