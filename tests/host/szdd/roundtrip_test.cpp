// Compressed files are as small as any parse can make them, carry a correct header, and
// expand back to the input, in the packer's expander and in a plain ring-buffer one.

#include <pthread.h>

#include <gtest/gtest.h>

#include <functional>

#include "compress_bytes.h"
#include "expand_in_memory.h"
#include "reference_expand.h"
#include "reference_parse.h"
#include "test_inputs.h"

namespace
{

using szdd_test::bytesOf;
using Bytes = std::vector<std::uint8_t>;

struct RoundTrip
{
    std::string name;
    std::function<Bytes()> make;  // made when the test runs, not for every test listed
    // The exhaustive minimum is slow on megabytes: for such an input the size is checked on
    // its first minimumPrefix bytes, the round trip on all of it.
    std::size_t minimumPrefix = 0;
};

Bytes repeatedAtWindowDistance()
{
    Bytes data = szdd_test::randomBytes(4096, 11);
    data.insert(data.end(), data.begin(), data.begin() + 40);
    return data;
}

// Runs and short periods of every length from a few bytes to a few hundred, between bits of
// text: the parse enters and leaves a steady pattern at every phase.
Bytes runsBetweenText()
{
    Bytes data;
    const Bytes text = szdd_test::randomText(4000, 5, 15);
    for (std::size_t run = 1; run < 120; ++run)
    {
        const Bytes unit = run % 3 ? Bytes{ 'x' } : bytesOf("ab");
        for (std::size_t i = 0; i < run * 3; ++i)
        {
            data.insert(data.end(), unit.begin(), unit.end());
        }
        data.insert(data.end(), text.begin() + run * 30, text.begin() + run * 30 + run % 7);
    }
    return data;
}

std::vector<RoundTrip> roundTrips()
{
    auto bytes = [](Bytes data) { return [data] { return data; }; };
    std::vector<RoundTrip> cases = {
        { "Empty", bytes({}) },
        { "Run18", bytes(Bytes(18, 'r')) },
        { "Run19", bytes(Bytes(19, 'r')) },
        { "Run37", bytes(Bytes(37, 'r')) },
        { "EndsInsideGroup", bytes(bytesOf("qwertyuiopasd")) },
        { "FullGroups", bytes(bytesOf("0123456789abcdef")) },
        { "OverlappingReference", bytes(bytesOf("abcabcabcabcabcabcabcabcX")) },
        { "BlanksAtStart", bytes(bytesOf("                  indented    text")) },
        { "BlankRunLongerThanWindow", bytes(Bytes(5000, ' ')) },
        { "RepeatAtWindowDistance", repeatedAtWindowDistance },
        { "Incompressible", [] { return szdd_test::randomBytes(65536, 12); } },
        { "OneByteRun", bytes(Bytes(100000, 0)) },
        { "RunsBetweenText", runsBetweenText },
        { "TextWithTwoLetters", [] { return szdd_test::randomText(30000, 2, 13); } },
        { "ExecutableLike", [] { return szdd_test::executableLike(3 << 20, 14); }, 300000 },
    };
    const std::string prefixes = "abracadabra abracadabra";
    for (std::size_t size = 1; size <= 20; ++size)
    {
        cases.push_back({ "Prefix" + std::to_string(size), bytes(bytesOf(prefixes.substr(0, size))) });
    }
    return cases;
}

std::uint32_t lengthField(const Bytes& file)
{
    return file[10] | (file[11] << 8) | (file[12] << 16) | (static_cast<std::uint32_t>(file[13]) << 24);
}

void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

class RoundTripTest : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(RoundTripTest, IsAsSmallAsTheExhaustiveParse)
{
    const RoundTrip& c = GetParam();
    Bytes measured = c.make();
    if (c.minimumPrefix)
    {
        measured.resize(c.minimumPrefix);
    }
    const Bytes file = szdd_test::compressBytes(measured);
    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(file.size() - 14, szdd_test::minimumBodySize(measured));
}

TEST_P(RoundTripTest, ExpandsBackWithItsLengthInTheHeader)
{
    const Bytes data = GetParam().make();
    const Bytes file = szdd_test::compressBytes(data);
    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 10), bytesOf(std::string("SZDD\x88\xF0\x27\x33"
                                                                          "A",
                                                                          9) +
                                                              '\0'));
    EXPECT_EQ(lengthField(file), data.size());
    EXPECT_EQ(szdd::expand(file.data(), file.size()), data);
    EXPECT_EQ(szdd_test::referenceExpand(file), data);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RoundTripTest, testing::ValuesIn(roundTrips()),
                         [](const auto& info) { return info.param.name; });

TEST(CompressTest, RandomSmallInputsAreAsSmallAsTheExhaustiveParse)
{
    // Short texts over one to four letters, the blank among them: dense in repeats, overlaps
    // and references into the initial blanks, where a parser's shortcuts would show.
    for (std::uint32_t seed = 0; seed < 300; ++seed)
    {
        const Bytes data = szdd_test::randomText(seed % 160, 1 + seed % 4, seed);
        const Bytes file = szdd_test::compressBytes(data);
        ASSERT_EQ(file.size() - 14, szdd_test::minimumBodySize(data)) << "seed " << seed;
        ASSERT_EQ(szdd::expand(file.data(), file.size()), data) << "seed " << seed;
    }
}

TEST(CompressTest, RunsOnAThreadWithASmallStack)
{
    // Its large work space lives on the heap: 64 KiB of stack are plenty.
    struct Work
    {
        Bytes data = szdd_test::executableLike(300000, 15);
        Bytes file;
    } work;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void*
                  {
                      Work& work = *static_cast<Work*>(argument);
                      work.file = szdd_test::compressBytes(work.data);
                      return nullptr;
                  },
                  &work),
              0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(szdd_test::referenceExpand(work.file), work.data);
}

}  // namespace
