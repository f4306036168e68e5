// The 32-bit limits of the formats the inputs end up in: an SZDD payload records its expanded
// length in 32 bits, and a 32-bit executable with all its resources must fit below 4 GiB.
#pragma once

#include <cstdint>

#include "finding.h"

namespace inputs
{

constexpr std::uint64_t kMaxFileBytes = 0xFFFFFFFFull;
// The image is loaded at 0x400000 and must end below 4 GiB.
constexpr std::uint64_t kMaxExecutableBytes = 0x100000000ull - 0x400000ull;
// Room for the installer's own code, headers and the resources besides the inputs.
constexpr std::uint64_t kStubAllowance = 1ull << 20;

// An input too large for a payload's length field or a resource's size.
Result checkFileSize(std::uint64_t size);

// The most an SZDD file of `size` bytes can take: the header, and a control byte for
// every eight literals.
std::uint64_t worstPayloadBytes(std::uint64_t size);

// The installer around payloads and resources of these sizes, at its largest.
Result checkExecutableSize(std::uint64_t payloadBytes, std::uint64_t resourceBytes);

}  // namespace inputs
