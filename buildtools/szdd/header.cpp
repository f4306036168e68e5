#include "header.h"

#include <algorithm>
#include <string>

#include "format.h"
#include "format_error.h"

namespace szdd {

void appendHeader(std::vector<std::uint8_t>& file, std::uint32_t expandedLength) {
    file.insert(file.end(), kMagic.begin(), kMagic.end());
    file.push_back(kModeLzss);
    file.push_back(0);  // last character of the name: not recorded
    for (unsigned shift = 0; shift < 32; shift += 8) {
        file.push_back(static_cast<std::uint8_t>(expandedLength >> shift));
    }
}

std::uint32_t readHeader(const std::uint8_t* file, std::size_t size) {
    if (size < kHeaderSize) {
        throw FormatError("header too short: " + std::to_string(size) + " of " +
                          std::to_string(kHeaderSize) + " bytes");
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), file)) {
        throw FormatError("wrong magic: not an SZDD file");
    }
    const std::uint8_t mode = file[kModeOffset];
    if (mode != kModeLzss) {
        throw FormatError("unsupported compression mode " + std::to_string(mode) +
                          " (only 65, 'A', is defined)");
    }
    std::uint32_t length = 0;
    for (unsigned i = 0; i < 4; ++i) {
        length |= static_cast<std::uint32_t>(file[kLengthOffset + i]) << (8 * i);
    }
    return length;
}

}  // namespace szdd
