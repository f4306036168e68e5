#include "header.h"

#include "format.h"
#include "format_error.h"

namespace szdd
{

std::string headerProblem(HeaderStatus status, const std::uint8_t* file, std::size_t size)
{
    switch (status)
    {
    case HeaderStatus::kTooShort:
        return "header too short: " + std::to_string(size) + " of " + std::to_string(kHeaderSize) + " bytes";
    case HeaderStatus::kWrongMagic:
        return "wrong magic: not an SZDD file";
    case HeaderStatus::kUnsupportedMode:
        return "unsupported compression mode " + std::to_string(file[kModeOffset]) +
               " (only 65, 'A', is defined)";
    case HeaderStatus::kValid:
        break;
    }
    return "header valid";
}

std::uint32_t readHeader(const std::uint8_t* file, std::size_t size)
{
    std::uint32_t length = 0;
    const HeaderStatus status = checkHeader(file, size, &length);
    if (status != HeaderStatus::kValid)
    {
        throw FormatError(headerProblem(status, file, size));
    }
    return length;
}

}  // namespace szdd
