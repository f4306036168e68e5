#include "optimal_parse.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "format.h"
#include "parallel.h"

namespace szdd {
namespace {

// Rings indexed by position, big enough for every position within one reference's reach.
constexpr std::size_t kRingMask = 31;
static_assert(kRingMask + 1 > kMaxMatch + 1);

// Pieces the parse is split into, at least this long, to be searched in parallel.
constexpr std::size_t kPieceSize = std::size_t{1} << 15;

// Cheapest steps from `begin` up to `end`, which no reference from this range reaches past;
// returns their bits and items.
// The first of the zero bytes that end at steps[last], looking no further back than `begin`.
std::size_t firstOfZeros(const std::uint8_t* steps, std::size_t begin, std::size_t last) {
    std::size_t first = last;
    for (std::uint64_t word; first - begin >= sizeof word; first -= sizeof word) {
        std::memcpy(&word, steps + first - sizeof word, sizeof word);
        if (word != 0) {
            break;
        }
    }
    while (first > begin && steps[first - 1] == 0) {
        --first;
    }
    return first;
}

// `steps` holds the longest match lengths; the search, going backwards, reads each before it
// writes the step in its place.
ParsedPiece chooseStepsWithin(std::uint8_t* steps, std::size_t begin, std::size_t end) {
    // Shortest path from the end backwards. A reference costs the same whatever its length,
    // and every length up to a position's longest match is available at its distance, so the
    // best reference from a position ends at the cheapest position among the next 3 to
    // `length` ones. As the position moves back by one, that range loses at least its last
    // position (an exact longest match shrinks by at most one per step), and gains one at
    // its start: a sliding-window minimum.
    std::array<std::uint64_t, kRingMask + 1> bitsFrom{};  // fewest bits from here to `end`
    std::array<std::uint64_t, kRingMask + 1> itemsFrom{};  // items of those bits

    // Ends of references still within reach, nearest first, their bitsFrom never falling
    // towards the back: the back is the cheapest, and the farthest among equals.
    std::array<std::size_t, kRingMask + 1> ends{};
    std::size_t endsFront = 0;
    std::size_t endsCount = 0;
    auto endAt = [&](std::size_t i) { return ends[(endsFront + i) & kRingMask]; };
    auto addEnd = [&](std::size_t referenceEnd) {
        const std::uint64_t bits = bitsFrom[referenceEnd & kRingMask];
        while (endsCount > 0 && bitsFrom[endAt(0) & kRingMask] > bits) {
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

    for (std::size_t position = end; position-- > begin;) {
        const std::size_t length = steps[position];
        if (length == kMaxMatch && repeating >= kMaxMatch) {
            const std::uint8_t step = steps[position + kMaxMatch];
            bitsFrom[position & kRingMask] = bitsFrom[(position + kMaxMatch) & kRingMask] + kReferenceBits;
            itemsFrom[position & kRingMask] = itemsFrom[(position + step) & kRingMask] + 1;
            steps[position] = step;
            endsStale = true;
            ++repeating;
            continue;
        }
        if (length == 0) {
            // Literals back to the next position where a reference starts. No reference from
            // before reaches past the last of them + 2, where none from here could end:
            // nothing stays in reach.
            const std::size_t last = position;
            position = firstOfZeros(steps, begin, last);
            std::fill(steps + position, steps + last + 1, std::uint8_t{1});
            // Only the first positions of the run are still within reach of those before it.
            const std::uint64_t bitsAfter = bitsFrom[(last + 1) & kRingMask];
            const std::uint64_t itemsAfter = itemsFrom[(last + 1) & kRingMask];
            for (std::size_t at = position; at <= std::min(last, position + kMaxMatch); ++at) {
                bitsFrom[at & kRingMask] = bitsAfter + kLiteralBits * (last + 1 - at);
                itemsFrom[at & kRingMask] = itemsAfter + (last + 1 - at);
            }
            endsCount = 0;
            endsStale = false;
            repeating = 0;
            continue;
        }
        if (endsStale) {
            // As the search left them after position + 1, whose match reached kMaxMatch.
            endsCount = 0;
            for (std::size_t referenceEnd = std::min(position + 1 + kMaxMatch, end);
                 referenceEnd > position + kMinMatch; --referenceEnd) {
                addEnd(referenceEnd);
            }
            endsStale = false;
        }

        if (position + kMinMatch <= end) {
            addEnd(position + kMinMatch);
        }
        const std::size_t reach = position + std::max(length, kMinMatch - 1);
        while (endsCount > 0 && endAt(endsCount - 1) > reach) {
            --endsCount;
        }

        std::uint64_t best = bitsFrom[(position + 1) & kRingMask] + kLiteralBits;
        std::uint8_t step = 1;
        // On a tie the reference wins: fewer items to expand.
        if (endsCount > 0) {
            const std::size_t referenceEnd = endAt(endsCount - 1);
            const std::uint64_t bits = bitsFrom[referenceEnd & kRingMask] + kReferenceBits;
            if (bits <= best) {
                best = bits;
                step = static_cast<std::uint8_t>(referenceEnd - position);
            }
        }
        bitsFrom[position & kRingMask] = best;
        itemsFrom[position & kRingMask] = itemsFrom[(position + step) & kRingMask] + 1;
        steps[position] = step;
        const bool repeats = length == kMaxMatch &&
                             best == bitsFrom[(position + kMaxMatch) & kRingMask] + kReferenceBits;
        repeating = repeats ? repeating + 1 : 0;
    }
    return ParsedPiece{begin, end, bitsFrom[begin & kRingMask], itemsFrom[begin & kRingMask]};
}

// Piece boundaries: positions that no reference reaches across, so that every parse passes
// through them and the cheapest parse of the whole is the cheapest parses of the pieces.
// Data without such positions, like one long run of a byte, stays in one piece.
std::vector<std::size_t> pieceBounds(const std::uint8_t* lengths, std::size_t size) {
    std::vector<std::size_t> bounds = {0};
    for (std::size_t position = kPieceSize; position < size; position += kPieceSize) {
        std::size_t reach = 0;
        for (std::size_t from = position - kMaxMatch; from < position; ++from) {
            reach = std::max<std::size_t>(reach, from + lengths[from]);
        }
        for (; position < size && reach > position; ++position) {
            reach = std::max<std::size_t>(reach, position + lengths[position]);
        }
        if (position < size) {
            bounds.push_back(position);
        }
    }
    bounds.push_back(size);
    return bounds;
}

}  // namespace

std::vector<ParsedPiece> chooseSteps(std::uint8_t* lengths, std::size_t size) {
    const std::vector<std::size_t> bounds = pieceBounds(lengths, size);
    std::vector<ParsedPiece> pieces(bounds.size() - 1);
    forEachInParallel(pieces.size(), [&](std::size_t i) {
        pieces[i] = chooseStepsWithin(lengths, bounds[i], bounds[i + 1]);
    });
    return pieces;
}

}  // namespace szdd
