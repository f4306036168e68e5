// Longest match at every position, as the body's window sees it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "format.h"
#include "heap_array.h"
#include "padded_data.h"

namespace szdd
{

// The longest match at every position, in two arrays indexed by position. No initial
// values: the arrays are large, and only what the search writes is ever read.
struct Matches
{
    // Room for `size` positions; false when there is not that much memory.
    bool resize(std::size_t size)
    {
        return length.resize(size) && distance.resize(size);
    }
    // How many positions both arrays have room for.
    std::size_t positions() const
    {
        return length.size() < distance.size() ? length.size() : distance.size();
    }

    // 3..18, or 0 where no match of at least 3 bytes exists. The parser replaces each with
    // the step it takes from there.
    HeapArray<std::uint8_t> length;
    // 1..4096 back, written only where there is a match: the pages of a stretch that does
    // not repeat itself are never touched.
    HeapArray<std::uint16_t> distance;
};

// Binary search trees of the window's strings, one tree per hash of their first three bytes,
// ordered by their first 18 bytes. Every new position becomes the root of its tree, so a
// node's descendants are all older than it: once a node has left the window, its whole
// subtree has too, and the search can stop there without missing anything. Searching visits
// the new string's nearest neighbours in that order, and one of them is its longest match.
// About a quarter of a megabyte: allocate it once, on the heap, never on a thread's stack.
class MatchTrees
{
public:
    // Fills `matches`, which has room for data.size() positions: for each position of
    // `data`, the longest match (capped at 18 and at the data's end) that a back-reference
    // can copy: from any of the 4096 preceding window bytes, the initial blanks included,
    // overlapping the bytes being produced if need be. Exact, not a heuristic.
    void findLongestMatches(const PaddedData& data, Matches& matches);

private:
    // A position in the text: the initial blanks, then the data.
    using Offset = std::uint32_t;
    static constexpr unsigned kHashBits = 15;
    static constexpr Offset kNoOffset = UINT32_MAX;
    // Twice the window, so that the slot of a position still in the window is never reused.
    static constexpr std::size_t kNodeMask = 2 * kWindowSize - 1;

    // child[0] leads to smaller strings, child[1] to larger ones.
    struct Node
    {
        Offset child[2];
    };

    // A string inserted as the root of a tree that still holds strings of its window.
    struct Descent
    {
        Offset offset;
        Offset oldRoot;
    };

    // A longest match as the trees find it, its length 0 when shorter than kMinMatch.
    struct Found
    {
        std::uint8_t length;
        std::uint16_t distance;
    };

    void insert(Offset first, Offset last, Matches* out);
    std::size_t plantRoots(Offset first, Offset last);
    Found descend(Descent descent);

    const std::uint8_t* text_ = nullptr;
    std::array<Offset, std::size_t{ 1 } << kHashBits> heads_;
    std::array<Node, kNodeMask + 1> nodes_;      // each written before it is read
    std::array<Descent, kWindowSize> descents_;  // the strings of one pass to search
};

}  // namespace szdd
