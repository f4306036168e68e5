// Data to compress, laid out the way the match finder reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "format.h"
#include "heap_array.h"

namespace szdd
{

// The data behind the window's initial blanks, so that matches reach back into the blanks
// like into any other earlier byte, and followed by padding, so that every string has 18
// bytes and a word more to be compared by. A file read straight into it is compressed
// without a copy. It holds nothing, not even the blanks, until it is first resized.
class PaddedData
{
public:
    // Bytes after the data; what they hold does not matter.
    static constexpr std::size_t kPadding = kMaxMatch + sizeof(std::uint64_t);

    // Room for `size` bytes of data, keeping the data held up to there; new bytes are zero.
    // Returns false, changing nothing, when there is not that much memory.
    bool resize(std::size_t size)
    {
        if (size > SIZE_MAX - kWindowSize - kPadding)
        {
            return false;
        }
        const bool fresh = bytes_.size() == 0;
        const std::size_t kept = fresh ? 0 : size_ < size ? size_ : size;
        if (!bytes_.resize(kWindowSize + size + kPadding))
        {
            return false;
        }
        if (fresh)
        {
            std::memset(bytes_.data(), kWindowFill, kWindowSize);
        }
        std::memset(data() + kept, 0, size - kept + kPadding);
        size_ = size;
        return true;
    }

    std::uint8_t* data()
    {
        return bytes_.data() + kWindowSize;
    }
    const std::uint8_t* data() const
    {
        return bytes_.data() + kWindowSize;
    }
    std::size_t size() const
    {
        return size_;
    }

    // The blanks, the data and the padding.
    const std::uint8_t* text() const
    {
        return bytes_.data();
    }
    std::size_t textSize() const
    {
        return kWindowSize + size_;
    }

private:
    HeapArray<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

}  // namespace szdd
