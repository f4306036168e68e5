// The bytes read as one polynomial over GF(2), the first byte's lowest bit the highest power,
// as the reflected CRC takes them: the CRC register is the remainder of M(x)·x^32 mod P. A
// 128-bit block B that lies T bits before the end of a later block may be replaced by a value
// congruent to B·x^T mod P added into that later block, and the remainder stays. With
// B = H·x^64 + L (H its first eight bytes), B·x^T = H·x^(T+64) + L·x^T, and each of the two
// powers is taken mod P: a 32-bit constant, so that two multiplications of 64 by 33 bits give
// a value of 96 bits that fits the later block. Four blocks are carried at once (T = 512) so
// that the multiplications overlap, then folded into one (T = 128), and the last block's
// remainder is taken by the table, which does the same division.
#include "Crc32Folding.h"

#if IMAGESEAL_CAN_FOLD

#include <emmintrin.h>
#include <wmmintrin.h>

#include "Crc32Table.h"

namespace imageseal
{
namespace
{

// x^k mod P as the multiplier of a 64-bit half: its coefficient of x^(32-j) in bit j. A half's
// bit i stands for x^(63-i), so bit n of the product stands for x^(95-n), where the block it
// is added to has x^(127-n): the product is read as multiplied by x^32 more. So x^(T+64) is
// taken as XPowerModP(T + 32) and x^T as XPowerModP(T - 32).
constexpr uint64_t XPowerModP(int k)
{
    uint32_t remainder = 0x80000000u;  // x^0 in the reflected order
    for (int i = 0; i < k; ++i)
        remainder = (remainder >> 1) ^ (kCrc32Polynomial & (0u - (remainder & 1u)));
    return static_cast<uint64_t>(remainder) << 1;
}

constexpr uint64_t kBy512ForFirstHalf = XPowerModP(512 + 32);
constexpr uint64_t kBy512ForSecondHalf = XPowerModP(512 - 32);
constexpr uint64_t kBy128ForFirstHalf = XPowerModP(128 + 32);
constexpr uint64_t kBy128ForSecondHalf = XPowerModP(128 - 32);

#define FOLDING_TARGET __attribute__((target("sse2,pclmul")))

FOLDING_TARGET inline __m128i Load(const uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The block moved T bits on, the constants for its first half in the low 64 bits.
FOLDING_TARGET inline __m128i Fold(__m128i block, __m128i constants)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x00),
                         _mm_clmulepi64_si128(block, constants, 0x11));
}

FOLDING_TARGET inline __m128i Constants(uint64_t firstHalf, uint64_t secondHalf)
{
    return _mm_set_epi32(static_cast<int>(secondHalf >> 32), static_cast<int>(secondHalf),
                         static_cast<int>(firstHalf >> 32), static_cast<int>(firstHalf));
}

}  // namespace

FOLDING_TARGET uint32_t AddByFolding(uint32_t crc, const uint8_t* bytes, size_t count)
{
    if (count < 64)
        return AddByTable(crc, bytes, count);
    const __m128i by512 = Constants(kBy512ForFirstHalf, kBy512ForSecondHalf);
    const __m128i by128 = Constants(kBy128ForFirstHalf, kBy128ForSecondHalf);

    // The register is added into the first 32 bits, as the table adds it.
    __m128i a = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i b = Load(bytes + 16);
    __m128i c = Load(bytes + 32);
    __m128i d = Load(bytes + 48);
    for (bytes += 64, count -= 64; count >= 64; bytes += 64, count -= 64)
    {
        a = _mm_xor_si128(Fold(a, by512), Load(bytes));
        b = _mm_xor_si128(Fold(b, by512), Load(bytes + 16));
        c = _mm_xor_si128(Fold(c, by512), Load(bytes + 32));
        d = _mm_xor_si128(Fold(d, by512), Load(bytes + 48));
    }
    __m128i last = _mm_xor_si128(Fold(a, by128), b);
    last = _mm_xor_si128(Fold(last, by128), c);
    last = _mm_xor_si128(Fold(last, by128), d);
    for (; count >= 16; bytes += 16, count -= 16)
        last = _mm_xor_si128(Fold(last, by128), Load(bytes));

    // The last block is congruent to everything so far: its remainder is the register.
    uint8_t block[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block), last);
    return AddByTable(AddByTable(0, block, sizeof block), bytes, count);
}

}  // namespace imageseal

#endif
