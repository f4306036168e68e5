// The CRC-32's portable computation: sixteen bytes a step from a sliced table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imageseal
{

// The reflected polynomial of CRC-32/ISO-HDLC: x^32 + x^26 + ... + 1, x^0 in bit 31.
constexpr uint32_t kCrc32Polynomial = 0xEDB88320u;

// Makes the table, once; before the first AddByTable.
void MakeCrc32Table();

// The CRC register after `count` more bytes (the register, not the final value: no XOR).
uint32_t AddByTable(uint32_t crc, const uint8_t* bytes, size_t count);

}  // namespace imageseal
