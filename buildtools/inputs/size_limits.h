// How large the inputs may be: a payload no larger than the installer expands, and the whole
// Setup.exe small enough for a 32-bit process to map with room to spare.
#pragma once

#include <cstdint>

#include "finding.h"
#include "format.h"

namespace inputs
{

// The program and the guide each: the most the installer expands.
constexpr std::uint64_t kMaxPayloadBytes = szdd::kMaxPayloadLength;
// Setup.exe with everything in it. A process without large-address awareness has 2 GiB of
// address space, which its image shares with the loader, the heap and the shell's modules.
constexpr std::uint64_t kMaxSetupBytes = 1ull << 30;
// Room for the installer's own code, headers and the resources besides the inputs.
constexpr std::uint64_t kStubAllowance = 1ull << 20;

// A finding when a file of `size` bytes is larger than `limit`, named by what holds it.
void checkFileSize(std::uint64_t size, std::uint64_t limit, const char* holder, Findings& findings);

// The most an SZDD file of `size` bytes can take: the header, and a control byte for
// every eight literals.
std::uint64_t worstPayloadBytes(std::uint64_t size);

// A finding when the installer around payloads and resources of these sizes could pass its limit.
void checkSetupSize(std::uint64_t payloadBytes, std::uint64_t resourceBytes, Findings& findings);

}  // namespace inputs
