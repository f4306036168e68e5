// The CRC-32 by carry-less multiplication (PCLMULQDQ), for processors that have it
// (HasCarrylessMultiply): the same register as AddByTable, many times as fast.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imageseal
{

#if defined(__i386__) || defined(__x86_64__)
#define IMAGESEAL_CAN_FOLD 1

// The CRC register after `count` more bytes; the table must have been made.
uint32_t AddByFolding(uint32_t crc, const uint8_t* bytes, size_t count);
#endif

}  // namespace imageseal
