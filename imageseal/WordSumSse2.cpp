#include "WordSumSse2.h"

#if IMAGESEAL_HAS_SSE2_SUM

#include <emmintrin.h>

namespace imageseal
{

// Each 32-bit word widened to 64 bits and added into two lanes of a total; two totals, so
// that one addition need not wait for the other.
__attribute__((target("sse2"))) uint64_t SumWordPairsBySse2(const uint8_t* bytes, size_t blocks)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i low = zero, high = zero;
    for (; blocks > 0; bytes += 16, --blocks)
    {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        low = _mm_add_epi64(low, _mm_unpacklo_epi32(words, zero));
        high = _mm_add_epi64(high, _mm_unpackhi_epi32(words, zero));
    }
    uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi64(low, high));
    return lanes[0] + lanes[1];
}

}  // namespace imageseal

#endif
