#include "size_limits.h"

#include <string>

namespace inputs
{

Result checkFileSize(std::uint64_t size)
{
    if (size <= kMaxFileBytes)
        return std::nullopt;
    return errorAt("", std::to_string(size) + " bytes; the package records sizes in 32 bits, at most " +
                           std::to_string(kMaxFileBytes));
}

std::uint64_t worstPayloadBytes(std::uint64_t size)
{
    return 14 + size + (size + 7) / 8;
}

Result checkExecutableSize(std::uint64_t payloadBytes, std::uint64_t resourceBytes)
{
    const std::uint64_t total = payloadBytes + resourceBytes + kStubAllowance;
    if (total <= kMaxExecutableBytes)
        return std::nullopt;
    return errorAt("", "the installer would take up to " + std::to_string(total) +
                           " bytes with it; a 32-bit executable holds at most " +
                           std::to_string(kMaxExecutableBytes));
}

}  // namespace inputs
