// CRC-32/ISO-HDLC (the CRC of zlib and PNG: reflected polynomial 0xEDB88320, initial value and
// final XOR 0xFFFFFFFF), by carry-less multiplication where the processor has it and from a
// sliced table elsewhere; both give the same value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imageseal
{

class Crc32
{
public:
    enum class Method
    {
        Table,
        Folding,  // only where CanFold()
    };

    // The fastest method this processor offers.
    Crc32();
    // The method given, so that the two can be compared; Folding where the processor cannot
    // is the table.
    explicit Crc32(Method method);

    static bool CanFold();

    Method UsedMethod() const
    {
        return m_method;
    }
    void Add(const uint8_t* bytes, size_t count);
    uint32_t Value() const
    {
        return ~m_state;
    }

private:
    uint32_t m_state = 0xFFFFFFFFu;
    Method m_method;
};

}  // namespace imageseal
