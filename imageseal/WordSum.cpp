#include "WordSum.h"

#include <cstring>

#include "ProcessorFeatures.h"
#include "WordSumSse2.h"

namespace imageseal
{

bool WordSum::CanUseSse2()
{
#if IMAGESEAL_HAS_SSE2_SUM
    return HasSse2();
#else
    return false;
#endif
}

WordSum::WordSum() : WordSum(Method::Sse2)
{
}

WordSum::WordSum(Method method)
    : m_method(method == Method::Sse2 && CanUseSse2() ? Method::Sse2 : Method::Scalar)
{
}

// Folding the carries once at the end gives what folding them after every word gives, and
// as 0x10000 folds to 1, two words may be added as one 32-bit value.
void WordSum::Add(const uint8_t* bytes, size_t count)
{
    size_t i = 0;
    if (m_pendingLow && count > 0)
    {
        m_total += m_low | (static_cast<uint32_t>(bytes[0]) << 8);
        m_pendingLow = false;
        i = 1;
    }
#if IMAGESEAL_HAS_SSE2_SUM
    if (m_method == Method::Sse2)
    {
        const size_t blocks = (count - i) / 16;
        m_total += SumWordPairsBySse2(bytes + i, blocks);
        i += blocks * 16;
    }
#endif
    // Two totals, so that one addition need not wait for the other.
    uint64_t even = 0, odd = 0;
    for (; i + 8 <= count; i += 8)
    {
        uint32_t first, second;
        std::memcpy(&first, bytes + i, sizeof first);
        std::memcpy(&second, bytes + i + 4, sizeof second);
        even += first;
        odd += second;
    }
    m_total += even + odd;
    for (; i + 2 <= count; i += 2)
        m_total += bytes[i] | (static_cast<uint32_t>(bytes[i + 1]) << 8);
    if (i < count)
    {
        m_low = bytes[i];
        m_pendingLow = true;
    }
}

uint32_t WordSum::Folded() const
{
    uint64_t sum = m_total + (m_pendingLow ? m_low : 0);
    while (sum > 0xFFFF)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum);
}

}  // namespace imageseal
