#include "compressor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "format.h"
#include "format_error.h"
#include "header.h"
#include "match_finder.h"
#include "optimal_parse.h"
#include "parallel.h"

namespace szdd {
namespace {

// What writing one piece leaves to be joined with its neighbours.
struct WrittenPiece {
    std::uint8_t inheritedBits;   // control bits of items in a group an earlier piece opened
    std::uint8_t* lastControl;    // control byte of the last group it opened, or null
};

// Whether the next group's items, from the position of `steps`, are all literals.
bool startsLiteralGroup(const std::uint8_t* steps, std::size_t positionsLeft) {
    constexpr std::uint64_t kEightLiterals = 0x0101010101010101;
    static_assert(kItemsPerGroup == sizeof kEightLiterals);
    if (positionsLeft < kItemsPerGroup) {
        return false;
    }
    std::uint64_t group;
    std::memcpy(&group, steps, sizeof group);
    return group == kEightLiterals;
}

// Writes the items that the steps in `matches` choose for `piece` into [out, end), which
// has room for them. `itemsBefore` counts the items of the pieces before it. Pieces are
// written in parallel, so the control byte of a group that began in an earlier piece is
// left to the caller.
WrittenPiece writePiece(const std::uint8_t* data, const Matches& matches, const ParsedPiece& piece,
                        std::uint64_t itemsBefore, std::uint8_t* out, const std::uint8_t* end) {
    const std::uint8_t* const steps = matches.length.get();
    WrittenPiece written{0, nullptr};
    std::uint8_t* control = &written.inheritedBits;
    unsigned items = static_cast<unsigned>(itemsBefore % kItemsPerGroup);
    if (items == 0) {
        items = kItemsPerGroup;
    }
    for (std::size_t position = piece.begin; position < piece.end;) {
        if (items == kItemsPerGroup && startsLiteralGroup(steps + position, piece.end - position) &&
            end - out >= static_cast<std::ptrdiff_t>(1 + kItemsPerGroup)) {
            // The common case in data that does not repeat itself, taken a group at a time.
            written.lastControl = out;
            *out++ = 0xFF;
            std::memcpy(out, data + position, kItemsPerGroup);
            out += kItemsPerGroup;
            position += kItemsPerGroup;
            continue;
        }
        if (items == kItemsPerGroup) {
            control = out++;
            written.lastControl = control;
            items = 0;
        }
        const std::size_t step = steps[position];
        const bool literal = step == 1;
        // Never taken, unless the parse and this loop disagreed on what an item costs.
        if (end - out < (literal ? 1 : static_cast<std::ptrdiff_t>(kReferenceSize))) {
            throw std::logic_error("SZDD body outgrew its computed size");
        }
        if (items == 0) {
            *control = 0;
        }
        if (literal) {
            *control |= static_cast<std::uint8_t>(1u << items);
            *out++ = data[position];
        } else {
            // Distances are read only where a reference is taken: elsewhere they were
            // never written.
            const unsigned ring = ringPositionAt(position, matches.distance[position]);
            *out++ = static_cast<std::uint8_t>(ring);
            *out++ = static_cast<std::uint8_t>(((ring >> 8) << 4) | (step - kMinMatch));
        }
        ++items;
        position += step;
    }
    return written;
}

// Writes the body that `pieces` choose into [body, end), which has room for it.
void writeBody(const std::uint8_t* data, const Matches& matches, const std::vector<ParsedPiece>& pieces,
               std::uint8_t* body, const std::uint8_t* end) {
    // Where each piece starts: after the bytes of the items before it, and the control bytes
    // of every group those items began; the last ends with the buffer.
    std::vector<std::uint64_t> itemsBefore(pieces.size());
    std::vector<std::size_t> offsets(pieces.size() + 1);
    std::uint64_t items = 0;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        itemsBefore[i] = items;
        offsets[i] = static_cast<std::size_t>((bits - items) / 8 + (items + kItemsPerGroup - 1) / kItemsPerGroup);
        items += pieces[i].items;
        bits += pieces[i].bits;
    }
    offsets.back() = static_cast<std::size_t>(end - body);
    std::vector<WrittenPiece> written(pieces.size());
    forEachInParallel(pieces.size(), [&](std::size_t i) {
        written[i] = writePiece(data, matches, pieces[i], itemsBefore[i], body + offsets[i],
                                body + offsets[i + 1]);
    });
    std::uint8_t* openControl = nullptr;
    for (const WrittenPiece& piece : written) {
        if (openControl != nullptr) {
            *openControl |= piece.inheritedBits;
        }
        if (piece.lastControl != nullptr) {
            openControl = piece.lastControl;
        }
    }
}

void checkLength(std::size_t size) {
    if (size > kMaxExpandedLength) {
        throw FormatError("input is " + std::to_string(size) + " bytes; SZDD records at most " +
                          std::to_string(kMaxExpandedLength));
    }
}

}  // namespace

std::vector<std::uint8_t> compress(const PaddedData& data) {
    const std::size_t size = data.size();
    checkLength(size);
    const Matches matches = findLongestMatches(data);
    // Every item costs whole bits, its control bit included: the body is that many bits,
    // rounded up to bytes.
    const std::vector<ParsedPiece> pieces = chooseSteps(matches.length.get(), size);
    std::uint64_t bits = 0;
    for (const ParsedPiece& piece : pieces) {
        bits += piece.bits;
    }
    const std::size_t bodySize = static_cast<std::size_t>((bits + 7) / 8);

    std::vector<std::uint8_t> file;
    file.reserve(kHeaderSize + bodySize);
    appendHeader(file, static_cast<std::uint32_t>(size));
    file.resize(kHeaderSize + bodySize);
    writeBody(data.data(), matches, pieces, file.data() + kHeaderSize, file.data() + file.size());
    return file;
}

void prepareToCompress(std::uint64_t size) {
    if (size <= kMaxExpandedLength) {
        startHelpers(sliceCountFor(static_cast<std::size_t>(size)));
    }
}

std::vector<std::uint8_t> compress(const std::uint8_t* data, std::size_t size) {
    checkLength(size);
    PaddedData padded(size);
    std::copy(data, data + size, padded.data());
    return compress(padded);
}

}  // namespace szdd
