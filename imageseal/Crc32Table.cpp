#include "Crc32Table.h"

#include <cstring>

namespace imageseal
{
namespace
{

// s_table[0] is the byte-wise table; s_table[k][b] is the CRC of byte b followed by k zero
// bytes, so that sixteen table look-ups advance the CRC by sixteen bytes. Made on first use
// rather than stored, so the installer's file does not carry its 16 KiB.
const int kSlices = 16;
uint32_t s_table[kSlices][256];

// A little-endian word in one load: the installer and the build tool both run on
// little-endian machines.
uint32_t Load32(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

void MakeCrc32Table()
{
    if (s_table[0][1] != 0)
        return;
    for (uint32_t b = 0; b < 256; ++b)
    {
        uint32_t crc = b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (kCrc32Polynomial & (0u - (crc & 1u)));
        s_table[0][b] = crc;
    }
    for (uint32_t b = 0; b < 256; ++b)
    {
        for (int k = 1; k < kSlices; ++k)
            s_table[k][b] = (s_table[k - 1][b] >> 8) ^ s_table[0][s_table[k - 1][b] & 0xFF];
    }
}

uint32_t AddByTable(uint32_t crc, const uint8_t* bytes, size_t count)
{
    for (; count >= 16; bytes += 16, count -= 16)
    {
        const uint32_t a = Load32(bytes) ^ crc;
        const uint32_t b = Load32(bytes + 4);
        const uint32_t c = Load32(bytes + 8);
        const uint32_t d = Load32(bytes + 12);
        crc = s_table[15][a & 0xFF] ^ s_table[14][(a >> 8) & 0xFF] ^ s_table[13][(a >> 16) & 0xFF] ^
              s_table[12][a >> 24] ^ s_table[11][b & 0xFF] ^ s_table[10][(b >> 8) & 0xFF] ^
              s_table[9][(b >> 16) & 0xFF] ^ s_table[8][b >> 24] ^ s_table[7][c & 0xFF] ^
              s_table[6][(c >> 8) & 0xFF] ^ s_table[5][(c >> 16) & 0xFF] ^ s_table[4][c >> 24] ^
              s_table[3][d & 0xFF] ^ s_table[2][(d >> 8) & 0xFF] ^ s_table[1][(d >> 16) & 0xFF] ^
              s_table[0][d >> 24];
    }
    for (; count > 0; ++bytes, --count)
        crc = (crc >> 8) ^ s_table[0][(crc ^ *bytes) & 0xFF];
    return crc;
}

}  // namespace imageseal
