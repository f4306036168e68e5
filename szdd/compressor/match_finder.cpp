#include "match_finder.h"

#include <algorithm>
#include <cstring>

namespace szdd
{
namespace
{

// Bytes readable past the last string that the tree holds, for whole-word comparisons.
constexpr std::size_t kWordSlack = sizeof(std::uint64_t);
static_assert(PaddedData::kPadding >= kMaxMatch + kWordSlack);

// Number of equal leading bytes of `a` and `b`, capped at kMaxMatch, from `known` on.
// Compares a word at a time and may read up to kWordSlack bytes past the cap.
std::size_t commonLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t known)
{
    std::size_t length = known;
    while (length < kMaxMatch)
    {
        std::uint64_t wordA;
        std::uint64_t wordB;
        std::memcpy(&wordA, a + length, sizeof wordA);
        std::memcpy(&wordB, b + length, sizeof wordB);
        if (const std::uint64_t differ = wordA ^ wordB)
        {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            length += static_cast<std::size_t>(__builtin_ctzll(differ)) / 8;
#else
            length += static_cast<std::size_t>(__builtin_clzll(differ)) / 8;
#endif
            return std::min(length, kMaxMatch);
        }
        length += sizeof wordA;
    }
    return kMaxMatch;
}

unsigned hashOf(const std::uint8_t* s, unsigned bits)
{
    const std::uint32_t key = s[0] | (s[1] << 8) | (s[2] << 16);
    return (key * 2654435761u) >> (32 - bits);
}

}  // namespace

void MatchTrees::findLongestMatches(const PaddedData& data, Matches& matches)
{
    text_ = data.text();
    heads_.fill(kNoOffset);
    // The initial blanks are one string over and over, each copy replacing the one before in
    // the tree: only the last full one matters.
    insert(static_cast<Offset>(kWindowSize - kMaxMatch), static_cast<Offset>(kWindowSize), nullptr);
    insert(static_cast<Offset>(kWindowSize), static_cast<Offset>(data.textSize()), &matches);
    // Near the end the strings run into the padding; the bytes before it decide.
    const std::size_t size = data.size();
    for (std::size_t position = size - std::min(size, kMaxMatch); position < size; ++position)
    {
        std::uint8_t& length = matches.length[position];
        length = static_cast<std::uint8_t>(std::min<std::size_t>(length, size - position));
        if (length < kMinMatch)
        {
            length = 0;
        }
    }
}

// Inserts the strings at offsets [first, last), in increasing order and following the
// offsets inserted before, and stores the longest match of each among the strings of its
// preceding window in `out` at its data position, or nowhere when `out` is null.
void MatchTrees::insert(Offset first, Offset last, Matches* out)
{
    // Most strings of data that does not repeat itself find no other string of their window
    // in their tree. Those are inserted in a first pass without a branch on whether they do;
    // the rest are listed and searched in a second. A pass covers at most a window, so that
    // the first never reuses the slot of a node the second still reads.
    for (Offset from = first; from < last;)
    {
        const Offset to = static_cast<Offset>(std::min<std::size_t>(last, from + kWindowSize));
        const std::size_t count = plantRoots(from, to);
        if (out != nullptr)
        {
            std::memset(&out->length[from - kWindowSize], 0, to - from);
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            const Found match = descend(descents_[i]);
            if (out != nullptr && match.length != 0)
            {
                const std::size_t at = descents_[i].offset - kWindowSize;
                out->length[at] = match.length;
                out->distance[at] = match.distance;
            }
        }
        from = to;
    }
}

// Makes each of the strings at [first, last) the root of its tree, with no children, and
// lists those whose tree held a string of their window, to be searched in order.
std::size_t MatchTrees::plantRoots(Offset first, Offset last)
{
    std::size_t count = 0;
    for (Offset offset = first; offset < last; ++offset)
    {
        Offset& head = heads_[hashOf(text_ + offset, kHashBits)];
        const Offset oldRoot = head;
        head = offset;
        nodes_[offset & kNodeMask] = Node{ { kNoOffset, kNoOffset } };
        descents_[count] = Descent{ offset, oldRoot };
        // Both tests taken, not branched on: which strings find company is unpredictable.
        count += static_cast<std::size_t>((oldRoot != kNoOffset) & (offset - oldRoot <= kWindowSize));
    }
    return count;
}

// Searches the tree below the new root for the longest match, moving every node it visits
// to the side of the new root where it belongs.
MatchTrees::Found MatchTrees::descend(Descent descent)
{
    const Offset offset = descent.offset;
    const std::uint8_t* const string = text_ + offset;

    // The open links where the next smaller and next larger node will hang, and how many
    // bytes every node below each is known to share with the new string.
    Node& root = nodes_[offset & kNodeMask];
    Offset* smallerLink = &root.child[0];
    Offset* largerLink = &root.child[1];
    std::size_t smallerShared = 0;
    std::size_t largerShared = 0;

    std::size_t bestLength = 0;
    Offset bestCandidate = 0;
    Offset candidate = descent.oldRoot;
    while (candidate != kNoOffset && static_cast<std::size_t>(offset - candidate) <= kWindowSize)
    {
        const std::uint8_t* const other = text_ + candidate;
        const std::size_t length = commonLength(other, string, std::min(smallerShared, largerShared));
        Node& node = nodes_[candidate & kNodeMask];
        // Written to become conditional moves: whether a node does better is unpredictable.
        const bool longer = length > bestLength;
        bestLength = longer ? length : bestLength;
        bestCandidate = longer ? candidate : bestCandidate;
        if (length == kMaxMatch)
        {
            // Equal as far as the tree orders: the new string takes the old one's place.
            *smallerLink = node.child[0];
            *largerLink = node.child[1];
            return Found{ static_cast<std::uint8_t>(kMaxMatch),
                          static_cast<std::uint16_t>(offset - candidate) };
        }
        if (other[length] < string[length])
        {
            *smallerLink = candidate;
            smallerLink = &node.child[1];
            smallerShared = length;
            candidate = node.child[1];
        }
        else
        {
            *largerLink = candidate;
            largerLink = &node.child[0];
            largerShared = length;
            candidate = node.child[0];
        }
    }
    *smallerLink = kNoOffset;
    *largerLink = kNoOffset;
    if (bestLength < kMinMatch)
    {
        return Found{ 0, 0 };
    }
    return Found{ static_cast<std::uint8_t>(bestLength), static_cast<std::uint16_t>(offset - bestCandidate) };
}

}  // namespace szdd
