// The sum behind a PE file's CheckSum: the file's little-endian 16-bit words added with their
// carries folded back in; the CheckSum is that sum plus the file's length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imageseal
{

class WordSum
{
public:
    enum class Method
    {
        Scalar,
        Sse2,  // only where CanUseSse2()
    };

    // SSE2 where the processor has it.
    WordSum();
    // The method given, so that the two can be compared; Sse2 where the processor lacks it
    // is the scalar sum.
    explicit WordSum(Method method);

    static bool CanUseSse2();

    Method UsedMethod() const
    {
        return m_method;
    }
    // Adds the next bytes of the file; a word may be split between two calls.
    void Add(const uint8_t* bytes, size_t count);
    // The sum folded to 16 bits, an odd last byte counted as a word of its own.
    uint32_t Folded() const;

private:
    Method m_method;
    uint64_t m_total = 0;
    bool m_pendingLow = false;
    uint8_t m_low = 0;
};

}  // namespace imageseal
