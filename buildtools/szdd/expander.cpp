#include "expander.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "format.h"
#include "format_error.h"
#include "header.h"

namespace szdd {
namespace {

// The most a full group can produce and the bytes it occupies.
constexpr std::size_t kGroupMaxOutput = kItemsPerGroup * kMaxMatch;
constexpr std::size_t kGroupMaxSize = 1 + kItemsPerGroup * kReferenceSize;
// Common in data that does not compress.
constexpr unsigned kAllLiterals = 0xFF;
// How much output gathers before it is handed on.
constexpr std::size_t kFlushSize = std::size_t{1} << 16;

// Writes the back-reference b0, b1 at `to`, the slot of output position `position`, and
// returns its length. There must be room for kMaxMatch bytes at `to`, whatever the
// length, and the window's bytes before it: min(position, 4096) of them.
std::size_t copyReference(std::uint8_t* to, std::size_t position, std::uint8_t b0, std::uint8_t b1) {
    const unsigned ring = b0 | ((b1 >> 4) << 8);
    const std::size_t length = (b1 & 0x0F) + kMinMatch;
    const std::size_t distance = distanceTo(position, ring);
    if (distance > position) {
        // Starts in the blanks the window held before the first byte.
        const std::size_t blanks = std::min(length, distance - position);
        std::memset(to, kWindowFill, blanks);
        const std::uint8_t* const first = to - position;
        for (std::size_t i = blanks; i < length; ++i) {
            to[i] = first[i - blanks];
        }
    } else if (distance >= kMaxMatch) {
        std::memcpy(to, to - distance, kMaxMatch);
    } else {
        // Overlaps the bytes it produces: copy one at a time so that they repeat.
        const std::uint8_t* const from = to - distance;
        for (std::size_t i = 0; i < length; ++i) {
            to[i] = from[i];
        }
    }
    return length;
}

[[noreturn]] void throwTooLong(std::uint32_t expected) {
    throw FormatError("body expands past the " + std::to_string(expected) +
                      " bytes given in the header");
}

}  // namespace

void expand(const std::uint8_t* file, std::size_t size, const ByteSink& sink) {
    const std::uint32_t expected = readHeader(file, size);
    const std::uint8_t* in = file + kHeaderSize;
    const std::uint8_t* const end = file + size;

    // The output passes through a buffer that keeps the window's bytes in front of what it
    // has not handed on yet, with room for a whole group and a whole-match copy after it.
    const auto buffer = std::make_unique<std::uint8_t[]>(kWindowSize + kFlushSize + kGroupMaxOutput + kMaxMatch);
    std::size_t filled = 0;    // bytes in the buffer
    std::size_t position = 0;  // bytes expanded; the buffer ends there

    while (in < end) {
        if (filled >= kWindowSize + kFlushSize) {
            sink(buffer.get(), filled - kWindowSize);
            std::memmove(buffer.get(), buffer.get() + filled - kWindowSize, kWindowSize);
            filled = kWindowSize;
        }
        std::uint8_t* to = buffer.get() + filled;  // the slot of `position`
        const unsigned control = *in++;
        if (static_cast<std::size_t>(end - in) >= kGroupMaxSize - 1 && expected - position >= kGroupMaxOutput) {
            // A whole group within the header's length: no bounds to check per item.
            if (control == kAllLiterals) {
                std::memcpy(to, in, kItemsPerGroup);
                to += kItemsPerGroup;
                position += kItemsPerGroup;
                in += kItemsPerGroup;
            } else {
                for (unsigned bit = 0; bit < kItemsPerGroup; ++bit) {
                    if (control & (1u << bit)) {
                        *to++ = *in++;
                        ++position;
                    } else {
                        const std::size_t length = copyReference(to, position, in[0], in[1]);
                        to += length;
                        position += length;
                        in += kReferenceSize;
                    }
                }
            }
        } else {
            for (unsigned bit = 0; bit < kItemsPerGroup && in < end; ++bit) {
                if (control & (1u << bit)) {
                    if (position == expected) {
                        throwTooLong(expected);
                    }
                    *to++ = *in++;
                    ++position;
                } else {
                    if (end - in < static_cast<std::ptrdiff_t>(kReferenceSize)) {
                        throw FormatError("body ends inside a back-reference, after its first byte");
                    }
                    if ((in[1] & 0x0F) + kMinMatch > expected - position) {
                        throwTooLong(expected);
                    }
                    const std::size_t length = copyReference(to, position, in[0], in[1]);
                    to += length;
                    position += length;
                    in += kReferenceSize;
                }
            }
        }
        filled = static_cast<std::size_t>(to - buffer.get());
    }
    sink(buffer.get(), filled);
    if (position != expected) {
        throw FormatError("body expands to " + std::to_string(position) +
                          " bytes but the header gives " + std::to_string(expected));
    }
}

std::vector<std::uint8_t> expand(const std::uint8_t* file, std::size_t size) {
    std::vector<std::uint8_t> out;
    expand(file, size, [&](const std::uint8_t* bytes, std::size_t count) {
        out.insert(out.end(), bytes, bytes + count);
    });
    return out;
}

}  // namespace szdd
