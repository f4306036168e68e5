#include "header.h"

#include <string>

#include "format.h"
#include "format_error.h"
#include "stream_expander.h"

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
    std::uint32_t length = 0;
    switch (checkHeader(file, size, &length)) {
    case HeaderStatus::kValid:
        return length;
    case HeaderStatus::kTooShort:
        throw FormatError("header too short: " + std::to_string(size) + " of " + std::to_string(kHeaderSize) +
                          " bytes");
    case HeaderStatus::kWrongMagic:
        throw FormatError("wrong magic: not an SZDD file");
    case HeaderStatus::kUnsupportedMode:
        break;
    }
    throw FormatError("unsupported compression mode " + std::to_string(file[kModeOffset]) +
                      " (only 65, 'A', is defined)");
}

}  // namespace szdd
