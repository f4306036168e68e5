// CRC-32/ISO-HDLC (the CRC of zlib and PNG: reflected polynomial 0xEDB88320, initial value and
// final XOR 0xFFFFFFFF), sixteen bytes a step from a sliced table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imageseal
{

class Crc32
{
public:
    Crc32();

    void Add(const uint8_t* bytes, size_t count);
    uint32_t Value() const
    {
        return ~m_state;
    }

private:
    uint32_t m_state = 0xFFFFFFFFu;
};

}  // namespace imageseal
