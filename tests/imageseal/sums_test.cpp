// The seal's two sums against their definitions: the CRC-32 a bit at a time and the CheckSum's
// word sum folded after every word, for every way a file's bytes can arrive in pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Crc32.h"
#include "WordSum.h"

namespace
{

uint32_t BitwiseCrc32(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

uint32_t FoldedAfterEveryWord(const std::vector<uint8_t>& bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 2)
    {
        sum += bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return sum;
}

std::vector<uint8_t> RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

TEST(Crc32, GivesTheCheckValueOfCrc32IsoHdlc)
{
    const std::string text = "123456789";
    imageseal::Crc32 crc;
    crc.Add(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(crc.Value(), 0xCBF43926u);
    EXPECT_EQ(imageseal::Crc32().Value(), 0u) << "of nothing";
}

struct Split
{
    size_t length;
    size_t first;  // bytes in the first piece; the rest follow in pieces of `piece`
    size_t piece;
};

class SealSums : public ::testing::TestWithParam<Split>
{
};

// Lengths around the sixteen-byte steps and pieces of odd sizes, so that a step and a word are
// split between two pieces.
TEST_P(SealSums, AgreeWithTheirDefinitionsWhateverThePieces)
{
    const Split split = GetParam();
    std::vector<uint8_t> bytes = RandomBytes(split.length, static_cast<unsigned>(split.length));
    // Runs of FF and 00 as the CheckSum's arithmetic meets them, carries included.
    for (size_t i = 0; i < bytes.size() / 3; ++i)
        bytes[i] = 0xFF;
    imageseal::Crc32 crc;
    imageseal::WordSum words;
    size_t at = 0;
    for (size_t count = std::min(split.first, bytes.size()); at < bytes.size();
         count = std::min(split.piece, bytes.size() - at))
    {
        crc.Add(bytes.data() + at, count);
        words.Add(bytes.data() + at, count);
        at += count;
    }
    EXPECT_EQ(crc.Value(), BitwiseCrc32(bytes));
    EXPECT_EQ(words.Folded(), FoldedAfterEveryWord(bytes));
}

INSTANTIATE_TEST_SUITE_P(Pieces, SealSums,
                         ::testing::Values(Split{ 1, 1, 1 }, Split{ 15, 7, 3 }, Split{ 16, 16, 16 },
                                           Split{ 17, 1, 16 }, Split{ 33, 5, 9 }, Split{ 4096, 4096, 4096 },
                                           Split{ 4099, 3, 1000 }, Split{ 65537, 65536, 1 },
                                           Split{ 100003, 17, 31 }),
                         [](const ::testing::TestParamInfo<Split>& info)
                         {
                             return "Length" + std::to_string(info.param.length) + "First" +
                                    std::to_string(info.param.first) + "Pieces" +
                                    std::to_string(info.param.piece);
                         });

}  // namespace
