#include "optimal_parse.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "format.h"

namespace szdd
{
namespace
{

// Rings indexed by position, big enough for every position within one reference's reach.
constexpr std::size_t kRingMask = 31;
static_assert(kRingMask + 1 > kMaxMatch + 1);

// The start of the run of zero bytes that ends with steps[last] (zero, as the caller knows):
// the first position from which every byte up to `last` is zero. A word at a time, then byte
// by byte.
std::size_t firstOfZeros(const std::uint8_t* steps, std::size_t last)
{
    std::size_t first = last;
    for (std::uint64_t word; first >= sizeof word; first -= sizeof word)
    {
        std::memcpy(&word, steps + first - sizeof word, sizeof word);
        if (word != 0)
        {
            break;
        }
    }
    while (first > 0 && steps[first - 1] == 0)
    {
        --first;
    }
    return first;
}

}  // namespace

std::uint64_t chooseSteps(std::uint8_t* steps, std::size_t size)
{
    // Shortest path from the end backwards. A reference costs the same whatever its length,
    // and every length up to a position's longest match is available at its distance, so the
    // best reference from a position ends at the cheapest position among the next 3 to
    // `length` ones. As the position moves back by one, that range loses at least its last
    // position (an exact longest match shrinks by at most one per step), and gains one at
    // its start: a sliding-window minimum. The search reads each position's longest match
    // before it writes the step in its place.
    std::array<std::uint64_t, kRingMask + 1> bitsFrom{};  // fewest bits from here to the end

    // Ends of references still within reach, nearest first, their bitsFrom never falling
    // towards the back: the back is the cheapest, and the farthest among equals.
    std::array<std::size_t, kRingMask + 1> ends{};
    std::size_t endsFront = 0;
    std::size_t endsCount = 0;
    auto endAt = [&](std::size_t i) { return ends[(endsFront + i) & kRingMask]; };
    auto addEnd = [&](std::size_t referenceEnd)
    {
        const std::uint64_t bits = bitsFrom[referenceEnd & kRingMask];
        while (endsCount > 0 && bitsFrom[endAt(0) & kRingMask] > bits)
        {
            endsFront = (endsFront + 1) & kRingMask;
            --endsCount;
        }
        endsFront = (endsFront - 1) & kRingMask;
        ends[endsFront] = referenceEnd;
        ++endsCount;
    };

    // Inside a long run of longest matches (a run of one byte, say) the search settles into
    // repeating itself every kMaxMatch positions: each position's choice is made from the
    // same bits, shifted by one reference, as the choice a reference ahead. Once `repeating`
    // counts a full reference's span of such positions, the rest of the run is copied, and
    // the ends are rebuilt when it stops.
    std::size_t repeating = 0;
    bool endsStale = false;

    for (std::size_t position = size; position-- > 0;)
    {
        const std::size_t length = steps[position];
        if (length == kMaxMatch && repeating >= kMaxMatch)
        {
            const std::uint8_t step = steps[position + kMaxMatch];
            bitsFrom[position & kRingMask] = bitsFrom[(position + kMaxMatch) & kRingMask] + kReferenceBits;
            steps[position] = step;
            endsStale = true;
            ++repeating;
            continue;
        }
        if (length == 0)
        {
            // Literals back to the next position where a reference starts. No reference from
            // before reaches past the last of them + 2, where none from here could end:
            // nothing stays in reach.
            const std::size_t last = position;
            position = firstOfZeros(steps, last);
            std::fill(steps + position, steps + last + 1, std::uint8_t{ 1 });
            // Only the first positions of the run are still within reach of those before it.
            const std::uint64_t bitsAfter = bitsFrom[(last + 1) & kRingMask];
            for (std::size_t at = position; at <= std::min(last, position + kMaxMatch); ++at)
            {
                bitsFrom[at & kRingMask] = bitsAfter + kLiteralBits * (last + 1 - at);
            }
            endsCount = 0;
            endsStale = false;
            repeating = 0;
            continue;
        }
        if (endsStale)
        {
            // As the search left them after position + 1, whose match reached kMaxMatch.
            endsCount = 0;
            for (std::size_t referenceEnd = std::min(position + 1 + kMaxMatch, size);
                 referenceEnd > position + kMinMatch; --referenceEnd)
            {
                addEnd(referenceEnd);
            }
            endsStale = false;
        }

        if (position + kMinMatch <= size)
        {
            addEnd(position + kMinMatch);
        }
        const std::size_t reach = position + std::max(length, kMinMatch - 1);
        while (endsCount > 0 && endAt(endsCount - 1) > reach)
        {
            --endsCount;
        }

        std::uint64_t best = bitsFrom[(position + 1) & kRingMask] + kLiteralBits;
        std::uint8_t step = 1;
        // On a tie the reference wins: fewer items to expand.
        if (endsCount > 0)
        {
            const std::size_t referenceEnd = endAt(endsCount - 1);
            const std::uint64_t bits = bitsFrom[referenceEnd & kRingMask] + kReferenceBits;
            if (bits <= best)
            {
                best = bits;
                step = static_cast<std::uint8_t>(referenceEnd - position);
            }
        }
        bitsFrom[position & kRingMask] = best;
        steps[position] = step;
        const bool repeats =
            length == kMaxMatch && best == bitsFrom[(position + kMaxMatch) & kRingMask] + kReferenceBits;
        repeating = repeats ? repeating + 1 : 0;
    }
    return bitsFrom[0];
}

}  // namespace szdd
