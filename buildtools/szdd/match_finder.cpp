#include "match_finder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "format.h"
#include "parallel.h"

namespace szdd {
namespace {

constexpr unsigned kHashBits = 15;
// Helper threads match slices of the positions, each on trees primed with the window before
// it. Large data takes the largest slices, which waste least on priming; smaller data is cut
// into about kSlicesWanted, fewer when that would make them shorter than kMinSliceSize, so
// that it too keeps the cores busy.
constexpr std::size_t kMaxSliceSize = std::size_t{1} << 15;
constexpr std::size_t kMinSliceSize = std::size_t{1} << 13;
constexpr std::size_t kSlicesWanted = 12;
// What the front runner takes at a time: small, so that it meets the others closely.
constexpr std::size_t kFrontPart = std::size_t{1} << 12;
// A position in the text: the initial blanks, then the data.
using Offset = std::uint32_t;

std::size_t sliceSizeFor(std::size_t size) {
    return std::clamp((size + kSlicesWanted - 1) / kSlicesWanted, kMinSliceSize, kMaxSliceSize);
}

// Bytes readable past the last string that the tree holds, for whole-word comparisons.
constexpr std::size_t kWordSlack = sizeof(std::uint64_t);
static_assert(PaddedData::kPadding >= kMaxMatch + kWordSlack);

// Number of equal leading bytes of `a` and `b`, capped at kMaxMatch, from `known` on.
// Compares a word at a time and may read up to kWordSlack bytes past the cap.
std::size_t commonLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t known) {
    std::size_t length = known;
    while (length < kMaxMatch) {
        std::uint64_t wordA;
        std::uint64_t wordB;
        std::memcpy(&wordA, a + length, sizeof wordA);
        std::memcpy(&wordB, b + length, sizeof wordB);
        if (const std::uint64_t differ = wordA ^ wordB) {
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

// A longest match as the trees find it, its length 0 when shorter than kMinMatch.
struct Found {
    std::uint8_t length;
    std::uint16_t distance;
};

Found matchTo(std::size_t position, std::size_t source, std::size_t length) {
    return Found{static_cast<std::uint8_t>(length), static_cast<std::uint16_t>(position - source)};
}

// Binary search trees of the window's strings, one tree per hash of their first three bytes,
// ordered by their first 18 bytes. Every new position becomes the root of its tree, so a
// node's descendants are all older than it: once a node has left the window, its whole
// subtree has too, and the search can stop there without missing anything. Searching visits
// the new string's nearest neighbours in that order, and one of them is its longest match.
// The window's part of each tree is the same whatever came before it, so trees primed on
// the window before a slice find the same matches as trees that went through all earlier
// positions.
class MatchTrees {
public:
    // `text` is a PaddedData's text.
    explicit MatchTrees(const std::uint8_t* text) : text_(text) { clear(); }

    // Forgets every string inserted.
    void clear() { heads_.fill(kNoOffset); }

    // Inserts the strings at offsets [first, last), in increasing order and following the
    // offsets inserted before, and stores the longest match of each among the strings of
    // its preceding window in `out` at its data position, or nowhere when `out` is null.
    void insert(Offset first, Offset last, const Matches* out);

private:
    static constexpr Offset kNoOffset = UINT32_MAX;
    // Twice the window, so that the slot of a position still in the window is never reused.
    static constexpr std::size_t kNodeMask = 2 * kWindowSize - 1;

    // child[0] leads to smaller strings, child[1] to larger ones.
    struct Node {
        Offset child[2];
    };

    // A string inserted as the root of a tree that still holds strings of its window.
    struct Descent {
        Offset offset;
        Offset oldRoot;
    };

    static unsigned hash(const std::uint8_t* s) {
        const std::uint32_t key = s[0] | (s[1] << 8) | (s[2] << 16);
        return (key * 2654435761u) >> (32 - kHashBits);
    }

    std::size_t plantRoots(Offset first, Offset last, Descent* descents);
    Found descend(Descent descent);

    const std::uint8_t* text_;
    std::array<Offset, std::size_t{1} << kHashBits> heads_;
    std::array<Node, kNodeMask + 1> nodes_;  // each written before it is read
};

void MatchTrees::insert(Offset first, Offset last, const Matches* out) {
    // Most strings of data that does not repeat itself find no other string of their window
    // in their tree. Those are inserted in a first pass without a branch on whether they do;
    // the rest are listed and searched in a second. A pass covers at most a window, so that
    // the first never reuses the slot of a node the second still reads.
    std::array<Descent, kWindowSize> descents;
    for (Offset from = first; from < last;) {
        const Offset to = static_cast<Offset>(std::min<std::size_t>(last, from + kWindowSize));
        const std::size_t count = plantRoots(from, to, descents.data());
        if (out != nullptr) {
            std::fill(&out->length[from - kWindowSize], &out->length[to - kWindowSize], 0);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Found match = descend(descents[i]);
            if (out != nullptr && match.length != 0) {
                const std::size_t at = descents[i].offset - kWindowSize;
                out->length[at] = match.length;
                out->distance[at] = match.distance;
            }
        }
        from = to;
    }
}

// Makes each of the strings at [first, last) the root of its tree, with no children, and
// lists those whose tree held a string of their window, to be searched in order.
std::size_t MatchTrees::plantRoots(Offset first, Offset last, Descent* descents) {
    std::size_t count = 0;
    for (Offset offset = first; offset < last; ++offset) {
        Offset& head = heads_[hash(text_ + offset)];
        const Offset oldRoot = head;
        head = offset;
        nodes_[offset & kNodeMask] = Node{{kNoOffset, kNoOffset}};
        descents[count] = Descent{offset, oldRoot};
        // Both tests taken, not branched on: which strings find company is unpredictable.
        count += static_cast<std::size_t>((oldRoot != kNoOffset) & (offset - oldRoot <= kWindowSize));
    }
    return count;
}

// Searches the tree below the new root for the longest match, moving every node it visits
// to the side of the new root where it belongs.
Found MatchTrees::descend(Descent descent) {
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
    while (candidate != kNoOffset && static_cast<std::size_t>(offset - candidate) <= kWindowSize) {
        const std::uint8_t* const other = text_ + candidate;
        const std::size_t length = commonLength(other, string, std::min(smallerShared, largerShared));
        Node& node = nodes_[candidate & kNodeMask];
        // Written to become conditional moves: whether a node does better is unpredictable.
        const bool longer = length > bestLength;
        bestLength = longer ? length : bestLength;
        bestCandidate = longer ? candidate : bestCandidate;
        if (length == kMaxMatch) {
            // Equal as far as the tree orders: the new string takes the old one's place.
            *smallerLink = node.child[0];
            *largerLink = node.child[1];
            return matchTo(offset, candidate, kMaxMatch);
        }
        if (other[length] < string[length]) {
            *smallerLink = candidate;
            smallerLink = &node.child[1];
            smallerShared = length;
            candidate = node.child[1];
        } else {
            *largerLink = candidate;
            largerLink = &node.child[0];
            largerShared = length;
            candidate = node.child[0];
        }
    }
    *smallerLink = kNoOffset;
    *largerLink = kNoOffset;
    return bestLength >= kMinMatch ? matchTo(offset, bestCandidate, bestLength) : Found{0, 0};
}

// The text positions left to match, handed out to the threads: to the first from the front,
// a part at a time, so that its trees go on from one part to the next; to the others from
// the back, a slice at a time, each slice matched by trees primed on the window before it.
// Threads that start late so find the front runner well ahead.
class PositionQueue {
public:
    using Range = std::pair<std::size_t, std::size_t>;

    PositionQueue(std::size_t begin, std::size_t end) : front_(begin), back_(end) {}

    // Whether the calling thread is the first to ask, and takes its parts from the front.
    bool joinAtFront() { return !frontTaken_.exchange(true); }
    std::optional<Range> takeFront(std::size_t most) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (front_ == back_) {
            return std::nullopt;
        }
        const std::size_t begin = front_;
        front_ = std::min(back_, front_ + most);
        return Range{begin, front_};
    }
    std::optional<Range> takeBack(std::size_t most) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (front_ == back_) {
            return std::nullopt;
        }
        const std::size_t end = back_;
        back_ = std::max(front_, back_ - std::min(back_, most));
        return Range{back_, end};
    }

private:
    std::atomic<bool> frontTaken_{false};
    std::mutex mutex_;
    std::size_t front_;
    std::size_t back_;
};

}  // namespace

std::size_t sliceCountFor(std::size_t size) {
    const std::size_t sliceSize = sliceSizeFor(size);
    return (size + sliceSize - 1) / sliceSize;
}

Matches findLongestMatches(const PaddedData& data) {
    const std::uint8_t* const text = data.text();
    const std::size_t textSize = data.textSize();
    const std::size_t size = data.size();
    Matches matches(size);
    const std::size_t sliceSize = sliceSizeFor(size);
    PositionQueue queue(kWindowSize, textSize);
    forEachInParallel(sliceCountFor(size), [&](std::size_t) {
        const bool front = queue.joinAtFront();
        // The trees live on the stack of the thread that uses them: a small file's work is
        // over before heap memory of a new thread would have come in.
        MatchTrees trees(text);
        std::optional<std::size_t> inserted;  // where the strings in the trees end, once any are
        while (const auto range = front ? queue.takeFront(kFrontPart) : queue.takeBack(sliceSize)) {
            const auto [begin, end] = *range;
            if (inserted != begin) {
                if (inserted) {
                    trees.clear();
                }
                // The initial blanks are one string over and over, each copy replacing the
                // one before in the tree: only the last full one matters.
                inserted = std::max(begin - kWindowSize, kWindowSize - kMaxMatch);
            }
            trees.insert(static_cast<Offset>(*inserted), static_cast<Offset>(begin), nullptr);
            trees.insert(static_cast<Offset>(begin), static_cast<Offset>(end), &matches);
            inserted = end;
        }
    });
    // Near the end the strings run into the padding; the bytes before it decide.
    for (std::size_t position = size - std::min(size, kMaxMatch); position < size; ++position) {
        std::uint8_t& length = matches.length[position];
        length = static_cast<std::uint8_t>(std::min<std::size_t>(length, size - position));
        if (length < kMinMatch) {
            length = 0;
        }
    }
    return matches;
}

}  // namespace szdd
