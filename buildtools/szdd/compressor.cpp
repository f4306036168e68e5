#include "compressor.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "format.h"
#include "format_error.h"
#include "header.h"
#include "match_finder.h"
#include "optimal_parse.h"

namespace szdd {
namespace {

// Writes the items that the steps in `matches` choose into [body, end), which has room for
// them and one byte more.
void writeBody(const std::uint8_t* data, std::size_t size, const Match* matches, std::uint8_t* body,
               const std::uint8_t* end) {
    std::uint8_t* out = body;
    std::uint8_t* control = out;
    unsigned items = kItemsPerGroup;
    for (std::size_t position = 0; position < size;) {
        if (items == kItemsPerGroup) {
            control = out++;
            items = 0;
        }
        // Never taken, unless the parse and this loop disagreed on what an item costs.
        if (end - out < static_cast<std::ptrdiff_t>(kReferenceSize)) {
            throw std::logic_error("SZDD body outgrew its computed size");
        }
        if (items == 0) {
            *control = 0;
        }
        // Both forms written, the pointer advanced past the one that counts: literals and
        // references alternate too unpredictably for a branch.
        const Match& match = matches[position];
        const bool literal = match.step == 1;
        const unsigned ring = ringPositionAt(position, match.distance);
        out[0] = literal ? data[position] : static_cast<std::uint8_t>(ring);
        out[1] = static_cast<std::uint8_t>(((ring >> 8) << 4) | ((match.step - kMinMatch) & 0x0F));
        *control |= static_cast<std::uint8_t>(literal << items);
        out += literal ? 1 : kReferenceSize;
        ++items;
        position += match.step;
    }
}

}  // namespace

std::vector<std::uint8_t> compress(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxExpandedLength) {
        throw FormatError("input is " + std::to_string(size) + " bytes; SZDD records at most " +
                          std::to_string(kMaxExpandedLength));
    }
    const std::unique_ptr<Match[]> matches = findLongestMatches(data, size);
    // Every item costs whole bits, its control bit included: the body is that many bits,
    // rounded up to bytes.
    const std::uint64_t bits = chooseSteps(matches.get(), size);
    const std::size_t bodySize = static_cast<std::size_t>((bits + 7) / 8);

    std::vector<std::uint8_t> file;
    file.reserve(kHeaderSize + bodySize + 1);
    appendHeader(file, static_cast<std::uint32_t>(size));
    file.resize(kHeaderSize + bodySize + 1);
    writeBody(data, size, matches.get(), file.data() + kHeaderSize, file.data() + file.size());
    file.resize(kHeaderSize + bodySize);
    return file;
}

}  // namespace szdd
