// The seal's two sums against their definitions: the CRC-32 a bit at a time and the CheckSum's
// word sum folded after every word, by each method the processor may be given (the CRC-32 from
// the table and by carry-less multiplication, the word sum scalar and in SSE2), for lengths
// around each method's steps, starts at every alignment and every way a file's bytes can arrive
// in pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Crc32.h"
#include "WordSum.h"

namespace
{

using imageseal::Crc32;
using imageseal::WordSum;

uint32_t BitwiseCrc32(const uint8_t* bytes, size_t count)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

uint32_t FoldedAfterEveryWord(const uint8_t* bytes, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; i += 2)
    {
        sum += bytes[i] | (i + 1 < count ? bytes[i + 1] << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return sum;
}

// Random bytes, the first third FF: runs of FF and 00 as the CheckSum's arithmetic meets
// them, carries included.
std::vector<uint8_t> TestBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    for (size_t i = 0; i < bytes.size() / 3; ++i)
        bytes[i] = 0xFF;
    return bytes;
}

// The two methods of each sum; the faster ones only where this processor has them.
struct Methods
{
    Crc32::Method crc;
    WordSum::Method words;
    const char* name;
};

const Methods kPortable = { Crc32::Method::Table, WordSum::Method::Scalar, "Portable" };
const Methods kVector = { Crc32::Method::Folding, WordSum::Method::Sse2, "Vector" };

void SkipWithoutVectors(const Methods& methods)
{
    if (methods.crc == Crc32::Method::Folding && !Crc32::CanFold())
        GTEST_SKIP() << "this processor has no PCLMULQDQ";
    if (methods.words == WordSum::Method::Sse2 && !WordSum::CanUseSse2())
        GTEST_SKIP() << "this processor has no SSE2";
}

TEST(SealSumMethods, TheFastestThatTheProcessorHasIsTaken)
{
    EXPECT_EQ(Crc32().UsedMethod(), Crc32::CanFold() ? Crc32::Method::Folding : Crc32::Method::Table);
    EXPECT_EQ(WordSum().UsedMethod(),
              WordSum::CanUseSse2() ? WordSum::Method::Sse2 : WordSum::Method::Scalar);
    EXPECT_EQ(Crc32(Crc32::Method::Table).UsedMethod(), Crc32::Method::Table);
    EXPECT_EQ(WordSum(WordSum::Method::Scalar).UsedMethod(), WordSum::Method::Scalar);
}

class SealCrc32CheckValue : public ::testing::TestWithParam<Methods>
{
};

TEST_P(SealCrc32CheckValue, IsThatOfCrc32IsoHdlc)
{
    SkipWithoutVectors(GetParam());
    const std::string text = "123456789";
    Crc32 crc(GetParam().crc);
    ASSERT_EQ(crc.UsedMethod(), GetParam().crc);
    crc.Add(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(crc.Value(), 0xCBF43926u);
    EXPECT_EQ(Crc32(GetParam().crc).Value(), 0u) << "of nothing";
    // The same text repeated, long enough for every step of the folding.
    std::string repeated;
    for (int i = 0; i < 100; ++i)
        repeated += text;
    Crc32 longer(GetParam().crc);
    longer.Add(reinterpret_cast<const uint8_t*>(repeated.data()), repeated.size());
    EXPECT_EQ(longer.Value(),
              BitwiseCrc32(reinterpret_cast<const uint8_t*>(repeated.data()), repeated.size()));
}

INSTANTIATE_TEST_SUITE_P(Methods, SealCrc32CheckValue, ::testing::Values(kPortable, kVector),
                         [](const ::testing::TestParamInfo<Methods>& info) { return info.param.name; });

// One call over `length` bytes that start at each place past a 16-byte boundary.
class SealSumsInOneCall : public ::testing::TestWithParam<std::tuple<Methods, size_t>>
{
};

TEST_P(SealSumsInOneCall, AgreeWithTheirDefinitionsWhereverTheBytesStart)
{
    const Methods methods = std::get<0>(GetParam());
    const size_t length = std::get<1>(GetParam());
    SkipWithoutVectors(methods);
    const std::vector<uint8_t> storage = TestBytes(32 + length, static_cast<unsigned>(length));
    const uintptr_t address = reinterpret_cast<uintptr_t>(storage.data());
    const uint8_t* aligned = storage.data() + (16 - address % 16) % 16;
    for (size_t misalignment : { 0, 1, 4, 7, 8, 15 })
    {
        SCOPED_TRACE("start " + std::to_string(misalignment) + " bytes past a 16-byte boundary");
        const uint8_t* bytes = aligned + misalignment;
        Crc32 crc(methods.crc);
        WordSum words(methods.words);
        crc.Add(bytes, length);
        words.Add(bytes, length);
        EXPECT_EQ(crc.Value(), BitwiseCrc32(bytes, length));
        EXPECT_EQ(words.Folded(), FoldedAfterEveryWord(bytes, length));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, SealSumsInOneCall,
                         ::testing::Combine(::testing::Values(kPortable, kVector),
                                            ::testing::Values(0, 1, 15, 16, 17, 63, 64, 65, 127, 128, 129,
                                                              255, 1000, 65537, (1u << 20) + 3)),
                         [](const ::testing::TestParamInfo<std::tuple<Methods, size_t>>& info) {
                             return std::string(std::get<0>(info.param).name) + "Length" +
                                    std::to_string(std::get<1>(info.param));
                         });

struct Split
{
    size_t length;
    size_t first;  // bytes in the first piece; the rest follow in pieces of `piece`
    size_t piece;
};

class SealSumsInPieces : public ::testing::TestWithParam<std::tuple<Methods, Split>>
{
};

// Lengths around the steps and pieces of odd sizes, so that a step and a word are split
// between two pieces.
TEST_P(SealSumsInPieces, AgreeWithTheirDefinitionsWhateverThePieces)
{
    const Methods methods = std::get<0>(GetParam());
    const Split split = std::get<1>(GetParam());
    SkipWithoutVectors(methods);
    const std::vector<uint8_t> bytes = TestBytes(split.length, static_cast<unsigned>(split.length));
    Crc32 crc(methods.crc);
    WordSum words(methods.words);
    size_t at = 0;
    for (size_t count = std::min(split.first, bytes.size()); at < bytes.size();
         count = std::min(split.piece, bytes.size() - at))
    {
        crc.Add(bytes.data() + at, count);
        words.Add(bytes.data() + at, count);
        at += count;
    }
    EXPECT_EQ(crc.Value(), BitwiseCrc32(bytes.data(), bytes.size()));
    EXPECT_EQ(words.Folded(), FoldedAfterEveryWord(bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, SealSumsInPieces,
    ::testing::Combine(::testing::Values(kPortable, kVector),
                       ::testing::Values(Split{ 1, 1, 1 }, Split{ 15, 7, 3 }, Split{ 16, 16, 16 },
                                         Split{ 17, 1, 16 }, Split{ 33, 5, 9 }, Split{ 200, 65, 67 },
                                         Split{ 4096, 4096, 4096 }, Split{ 4099, 3, 1000 },
                                         Split{ 65537, 65536, 1 }, Split{ 100003, 17, 31 },
                                         Split{ 300001, 262144, 262144 })),
    [](const ::testing::TestParamInfo<std::tuple<Methods, Split>>& info)
    {
        const Split split = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + "Length" + std::to_string(split.length) + "First" +
               std::to_string(split.first) + "Pieces" + std::to_string(split.piece);
    });

}  // namespace
