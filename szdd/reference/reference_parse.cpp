#include "reference_parse.h"

#include <algorithm>

namespace szdd_test
{
namespace
{

constexpr std::size_t kWindow = 4096;
constexpr std::size_t kShortest = 3;
constexpr std::size_t kLongest = 18;

// Byte `index` of the output, where negative indexes are the window's initial blanks.
std::uint8_t byteAt(const std::vector<std::uint8_t>& data, std::ptrdiff_t index)
{
    return index < 0 ? 0x20 : data[static_cast<std::size_t>(index)];
}

std::size_t lengthAt(const std::vector<std::uint8_t>& data, std::size_t position, std::size_t distance)
{
    const std::size_t limit = std::min(kLongest, data.size() - position);
    const std::ptrdiff_t source =
        static_cast<std::ptrdiff_t>(position) - static_cast<std::ptrdiff_t>(distance);
    std::size_t length = 0;
    while (length < limit &&
           byteAt(data, source + static_cast<std::ptrdiff_t>(length)) == data[position + length])
    {
        ++length;
    }
    return length;
}

}  // namespace

std::size_t referenceLongestMatch(const std::vector<std::uint8_t>& data, std::size_t position)
{
    std::size_t longest = 0;
    const std::size_t limit = std::min(kLongest, data.size() - position);
    for (std::size_t distance = 1; distance <= kWindow && longest < limit; ++distance)
    {
        longest = std::max(longest, lengthAt(data, position, distance));
    }
    return longest >= kShortest ? longest : 0;
}

bool matchesAt(const std::vector<std::uint8_t>& data, std::size_t position, std::size_t distance,
               std::size_t length)
{
    return distance >= 1 && distance <= kWindow && lengthAt(data, position, distance) >= length;
}

std::size_t minimumBodySize(const std::vector<std::uint8_t>& data)
{
    const std::size_t size = data.size();
    std::vector<std::uint64_t> bitsFrom(size + 1, 0);
    for (std::size_t position = size; position-- > 0;)
    {
        std::uint64_t best = bitsFrom[position + 1] + 9;
        const std::size_t longest = referenceLongestMatch(data, position);
        for (std::size_t length = kShortest; length <= longest; ++length)
        {
            best = std::min(best, bitsFrom[position + length] + 17);
        }
        bitsFrom[position] = best;
    }
    return static_cast<std::size_t>((bitsFrom[0] + 7) / 8);
}

}  // namespace szdd_test
