#include "problems.h"

#include "format.h"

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

std::string bodyProblem(const StreamExpander& expander)
{
    const std::string length = std::to_string(expander.expandedLength());
    switch (expander.status())
    {
    case ExpandStatus::kPastLength:
        return "body expands past the " + length + " bytes given in the header";
    case ExpandStatus::kEndsInsideReference:
        return "body ends inside a back-reference, after its first byte";
    case ExpandStatus::kShortOfLength:
        return "body expands to " + std::to_string(expander.expandedSoFar()) +
               " bytes but the header gives " + length;
    case ExpandStatus::kExpanding:
    case ExpandStatus::kComplete:
        break;
    }
    return "body not expanded";
}

}  // namespace szdd
