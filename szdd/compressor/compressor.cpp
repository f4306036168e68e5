#include "compressor.h"

#include <cstring>

#include "optimal_parse.h"

namespace szdd
{
namespace
{

// Whether the next group's items, from the position of `steps`, are all literals.
bool startsLiteralGroup(const std::uint8_t* steps, std::size_t positionsLeft)
{
    constexpr std::uint64_t kEightLiterals = 0x0101010101010101;
    static_assert(kItemsPerGroup == sizeof kEightLiterals);
    if (positionsLeft < kItemsPerGroup)
    {
        return false;
    }
    std::uint64_t group;
    std::memcpy(&group, steps, sizeof group);
    return group == kEightLiterals;
}

void writeHeader(std::uint8_t* out, std::uint32_t expandedLength)
{
    std::memcpy(out, kMagic.data(), kMagic.size());
    out[kModeOffset] = kModeLzss;
    out[kModeOffset + 1] = 0;  // last character of the name: not recorded
    for (unsigned i = 0; i < 4; ++i)
    {
        out[kLengthOffset + i] = static_cast<std::uint8_t>(expandedLength >> (8 * i));
    }
}

// Writes the items that the steps in `matches` choose for the `size` bytes of `data` into
// [out, end). Returns false, having written nothing past `end`, when they do not fit.
bool writeBody(const std::uint8_t* data, std::size_t size, const Matches& matches, std::uint8_t* out,
               const std::uint8_t* end)
{
    const std::uint8_t* const steps = matches.length.data();
    std::uint8_t* control = nullptr;
    unsigned items = kItemsPerGroup;  // of the group `control` opened
    for (std::size_t position = 0; position < size;)
    {
        if (items == kItemsPerGroup && startsLiteralGroup(steps + position, size - position) &&
            end - out >= static_cast<std::ptrdiff_t>(1 + kItemsPerGroup))
        {
            // The common case in data that does not repeat itself, taken a group at a time.
            *out++ = 0xFF;
            std::memcpy(out, data + position, kItemsPerGroup);
            out += kItemsPerGroup;
            position += kItemsPerGroup;
            continue;
        }
        const std::size_t step = steps[position];
        const bool literal = step == 1;
        const std::ptrdiff_t room = (items == kItemsPerGroup ? 1 : 0) + (literal ? 1 : kReferenceSize);
        if (end - out < room)
        {
            return false;
        }
        if (items == kItemsPerGroup)
        {
            control = out++;
            *control = 0;
            items = 0;
        }
        if (literal)
        {
            *control |= static_cast<std::uint8_t>(1u << items);
            *out++ = data[position];
        }
        else
        {
            // Distances are read only where a reference is taken: elsewhere they were
            // never written.
            const unsigned ring = ringPositionAt(position, matches.distance[position]);
            *out++ = static_cast<std::uint8_t>(ring);
            *out++ = static_cast<std::uint8_t>(((ring >> 8) << 4) | (step - kMinMatch));
        }
        ++items;
        position += step;
    }
    return out == end;
}

}  // namespace

CompressStatus Compressor::compress(const PaddedData& data, HeapArray<std::uint8_t>& file)
{
    const std::size_t size = data.size();
    if (size > kMaxInputLength)
    {
        return CompressStatus::kTooLong;
    }
    if (matches_.positions() < size && !matches_.resize(size))
    {
        return CompressStatus::kOutOfMemory;
    }
    trees_.findLongestMatches(data, matches_);
    // Every item costs whole bits, its control bit included: the body is that many bits,
    // rounded up to bytes.
    const std::uint64_t bits = chooseSteps(matches_.length.data(), size);
    if ((bits + 7) / 8 > SIZE_MAX - kHeaderSize)
    {
        return CompressStatus::kOutOfMemory;
    }
    const std::size_t bodySize = static_cast<std::size_t>((bits + 7) / 8);
    if (!file.resize(kHeaderSize + bodySize))
    {
        return CompressStatus::kOutOfMemory;
    }
    writeHeader(file.data(), static_cast<std::uint32_t>(size));
    std::uint8_t* const body = file.data() + kHeaderSize;
    if (!writeBody(data.data(), size, matches_, body, body + bodySize))
    {
        return CompressStatus::kInconsistent;
    }
    return CompressStatus::kCompressed;
}

}  // namespace szdd
