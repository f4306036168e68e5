#include "reference_expand.h"

#include <array>
#include <cstring>

namespace szdd_test
{

std::optional<std::vector<std::uint8_t>> referenceExpandBody(const std::uint8_t* body, std::size_t size)
{
    std::array<std::uint8_t, 4096> ring;
    ring.fill(0x20);
    unsigned write = 4096 - 16;
    std::vector<std::uint8_t> out;
    auto emit = [&](std::uint8_t byte)
    {
        out.push_back(byte);
        ring[write] = byte;
        write = (write + 1) % 4096;
    };
    std::size_t next = 0;
    while (next < size)
    {
        const unsigned control = body[next++];
        for (unsigned bit = 0; bit < 8 && next < size; ++bit)
        {
            if (control & (1u << bit))
            {
                emit(body[next++]);
                continue;
            }
            if (next + 1 >= size)
            {
                return std::nullopt;
            }
            const unsigned b0 = body[next];
            const unsigned b1 = body[next + 1];
            next += 2;
            const unsigned from = b0 | ((b1 >> 4) << 8);
            for (unsigned i = 0; i < (b1 & 0x0F) + 3u; ++i)
            {
                emit(ring[(from + i) % 4096]);
            }
        }
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> referenceExpand(const std::uint8_t* file, std::size_t size)
{
    static const std::uint8_t kMagic[] = { 'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33 };
    if (size < 14 || std::memcmp(file, kMagic, sizeof kMagic) != 0 || file[8] != 'A')
    {
        return std::nullopt;
    }
    const std::uint32_t length =
        file[10] | (file[11] << 8) | (file[12] << 16) | (static_cast<std::uint32_t>(file[13]) << 24);
    auto out = referenceExpandBody(file + 14, size - 14);
    if (!out || out->size() != length)
    {
        return std::nullopt;
    }
    return out;
}

}  // namespace szdd_test
