#include "size_limits.h"

#include <string>

namespace inputs
{

void checkFileSize(std::uint64_t size, std::uint64_t limit, const char* holder, Findings& findings)
{
    if (size > limit)
    {
        findings.push_back(errorAt("", std::to_string(size) + " bytes; " + holder + " holds at most " +
                                           std::to_string(limit)));
    }
}

std::uint64_t worstPayloadBytes(std::uint64_t size)
{
    return 14 + size + (size + 7) / 8;
}

void checkSetupSize(std::uint64_t payloadBytes, std::uint64_t resourceBytes, Findings& findings)
{
    const std::uint64_t total = payloadBytes + resourceBytes + kStubAllowance;
    if (total > kMaxSetupBytes)
    {
        findings.push_back(errorAt("", "the installer would take up to " + std::to_string(total) +
                                           " bytes with it; Setup.exe holds at most " +
                                           std::to_string(kMaxSetupBytes)));
    }
}

}  // namespace inputs
