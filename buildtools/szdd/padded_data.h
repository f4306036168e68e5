// Data to compress, laid out the way the match finder reads it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "format.h"

namespace szdd {

// The data behind the window's initial blanks, so that matches reach back into the blanks
// like into any other earlier byte, and followed by padding, so that every string has 18
// bytes and a word more to be compared by. A file read straight into it is compressed
// without a copy.
class PaddedData {
public:
    // Bytes after the data; what they hold does not matter.
    static constexpr std::size_t kPadding = kMaxMatch + sizeof(std::uint64_t);

    explicit PaddedData(std::size_t size = 0)
        : bytes_(kWindowSize + size + kPadding), size_(size) {
        std::fill(bytes_.begin(), bytes_.begin() + kWindowSize, kWindowFill);
    }

    std::uint8_t* data() { return bytes_.data() + kWindowSize; }
    const std::uint8_t* data() const { return bytes_.data() + kWindowSize; }
    std::size_t size() const { return size_; }
    // Keeps the data up to `size` bytes; new bytes are zero.
    void resize(std::size_t size) {
        bytes_.resize(kWindowSize + size + kPadding);
        std::fill(bytes_.begin() + kWindowSize + std::min(size, size_), bytes_.end(), std::uint8_t{0});
        size_ = size;
    }

    // The blanks, the data and the padding.
    const std::uint8_t* text() const { return bytes_.data(); }
    std::size_t textSize() const { return kWindowSize + size_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t size_;
};

}  // namespace szdd
