#include "test_inputs.h"

#include <random>

namespace szdd_test
{

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> randomText(std::size_t size, unsigned alphabet, std::uint32_t seed)
{
    static const char kLetters[] = "ab cdefghijklmnopqrstuvwxyz";
    std::mt19937 random(seed);
    std::vector<std::uint8_t> text(size);
    for (std::uint8_t& byte : text)
    {
        byte = static_cast<std::uint8_t>(kLetters[random() % alphabet]);
    }
    return text;
}

std::vector<std::uint8_t> randomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& byte : bytes)
    {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

std::vector<std::uint8_t> executableLike(std::size_t size, std::uint32_t seed)
{
    // Raw engine output only: the standard fixes it, unlike its distributions.
    std::mt19937 random(seed);
    auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };

    std::vector<std::vector<std::uint8_t>> opcodes(96);
    for (auto& opcode : opcodes)
    {
        static const std::uint8_t kCommon[] = { 0x8B, 0x89, 0x55, 0x5D, 0xC3, 0xE8, 0xFF, 0x83,
                                                0x85, 0x74, 0x75, 0x50, 0x51, 0x6A, 0x8D, 0x33 };
        opcode.resize(1 + pick(4));
        for (std::uint8_t& byte : opcode)
        {
            byte = pick(3) ? kCommon[pick(sizeof kCommon)] : static_cast<std::uint8_t>(random());
        }
    }
    std::vector<std::uint32_t> addresses(400);
    for (std::uint32_t& address : addresses)
    {
        address = 0x10001000u + static_cast<std::uint32_t>(pick(0x40000)) * 4;
    }
    std::vector<std::string> names(150);
    for (std::string& name : names)
    {
        static const char* const kParts[] = { "Get",   "Set", "Create", "Window", "File",   "Reg",   "Key",
                                              "Value", "Ex",  "A",      "W",      "Object", "Handle" };
        for (std::size_t parts = 2 + pick(3); parts > 0; --parts)
        {
            name += kParts[pick(13)];
        }
    }

    std::vector<std::uint8_t> out;
    out.reserve(size + 256);
    auto putAddress = [&]
    {
        const std::uint32_t address = addresses[pick(addresses.size())];
        for (unsigned shift = 0; shift < 32; shift += 8)
        {
            out.push_back(static_cast<std::uint8_t>(address >> shift));
        }
    };
    while (out.size() < size)
    {
        const std::size_t kind = pick(100);
        if (kind < 75)
        {
            const auto& opcode = opcodes[pick(opcodes.size())];
            out.insert(out.end(), opcode.begin(), opcode.end());
            if (pick(3) == 0)
            {
                putAddress();
            }
            else if (pick(2) == 0)
            {
                out.push_back(static_cast<std::uint8_t>(random()));
            }
        }
        else if (kind < 85)
        {
            for (std::size_t entries = 2 + pick(12); entries > 0; --entries)
            {
                putAddress();
            }
        }
        else if (kind < 95)
        {
            const std::string& name = names[pick(names.size())];
            out.insert(out.end(), name.begin(), name.end());
            out.push_back(0);
        }
        else
        {
            out.insert(out.end(), 1 + pick(kind < 98 ? 16 : 600), pick(2) ? 0x00 : 0xCC);
        }
    }
    out.resize(size);
    return out;
}

}  // namespace szdd_test
