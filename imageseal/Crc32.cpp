#include "Crc32.h"

namespace imageseal
{
namespace
{

const uint32_t kPolynomial = 0xEDB88320u;

// s_table[0] is the byte-wise table; s_table[k][b] is the CRC of byte b followed by k zero
// bytes, so that eight table look-ups advance the CRC by eight bytes. Made on first use
// rather than stored, so the installer's file does not carry its 8 KiB.
uint32_t s_table[8][256];

void MakeTable()
{
    for (uint32_t b = 0; b < 256; ++b)
    {
        uint32_t crc = b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (kPolynomial & (0u - (crc & 1u)));
        s_table[0][b] = crc;
    }
    for (uint32_t b = 0; b < 256; ++b)
    {
        for (int k = 1; k < 8; ++k)
            s_table[k][b] = (s_table[k - 1][b] >> 8) ^ s_table[0][s_table[k - 1][b] & 0xFF];
    }
}

uint32_t Load32(const uint8_t* bytes)
{
    return bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16) |
           (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

Crc32::Crc32()
{
    if (s_table[0][1] == 0)
        MakeTable();
}

void Crc32::Add(const uint8_t* bytes, size_t count)
{
    uint32_t crc = m_state;
    for (; count >= 8; bytes += 8, count -= 8)
    {
        const uint32_t low = Load32(bytes) ^ crc;
        const uint32_t high = Load32(bytes + 4);
        crc = s_table[7][low & 0xFF] ^ s_table[6][(low >> 8) & 0xFF] ^ s_table[5][(low >> 16) & 0xFF] ^
              s_table[4][low >> 24] ^ s_table[3][high & 0xFF] ^ s_table[2][(high >> 8) & 0xFF] ^
              s_table[1][(high >> 16) & 0xFF] ^ s_table[0][high >> 24];
    }
    for (; count > 0; ++bytes, --count)
        crc = (crc >> 8) ^ s_table[0][(crc ^ *bytes) & 0xFF];
    m_state = crc;
}

}  // namespace imageseal
