// The bulk of the CheckSum's word sum in SSE2's 128-bit registers, for processors that have
// them (HasSse2).
#pragma once

#include <cstddef>
#include <cstdint>

namespace imageseal
{

#if defined(__i386__) || defined(__x86_64__)
#define IMAGESEAL_HAS_SSE2_SUM 1

// The sum of the little-endian 32-bit words of `blocks` blocks of sixteen bytes.
uint64_t SumWordPairsBySse2(const uint8_t* bytes, size_t blocks);
#endif

}  // namespace imageseal
