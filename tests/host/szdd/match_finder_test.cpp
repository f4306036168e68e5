// The match finder must report the true longest match everywhere, not a good-enough one.

#include "match_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "reference_parse.h"
#include "test_inputs.h"

namespace
{

using szdd_test::bytesOf;

struct MatchCase
{
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;  // made when the test runs
    std::size_t stride;                               // check every stride-th position
};

std::vector<std::uint8_t> blockTwiceAtWindowDistance()
{
    std::vector<std::uint8_t> data = szdd_test::randomBytes(4096, 7);
    data.insert(data.end(), data.begin(), data.begin() + 100);
    return data;
}

std::vector<MatchCase> matchCases()
{
    return {
        { "OneByteRun", [] { return std::vector<std::uint8_t>(9000, 'x'); }, 1 },
        { "Blanks", [] { return std::vector<std::uint8_t>(5000, ' '); }, 1 },
        { "TwoLetters", [] { return szdd_test::randomText(12000, 2, 1); }, 1 },
        { "FourLettersAndBlank", [] { return szdd_test::randomText(12000, 5, 2); }, 1 },
        { "ShortPeriod",
          [] { return bytesOf(std::string(3000, 'a') + std::string(700, 'b') + "abcabcabcabcabcab"); }, 1 },
        { "BlockAtWindowDistance", blockTwiceAtWindowDistance, 1 },
        { "TailShorterThanLongestMatch", [] { return bytesOf("xyzxyzxyzxyzxyzxyz  xyzx"); }, 1 },
        { "ExecutableLike", [] { return szdd_test::executableLike(40000, 3); }, 1 },
        // A program's size, checked at every 31st position.
        { "ExecutableLikeLarge", [] { return szdd_test::executableLike(2000000, 4); }, 31 },
    };
}

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class MatchFinderTest : public testing::TestWithParam<MatchCase>
{
};

TEST_P(MatchFinderTest, FindsTheLongestMatchAtItsDistance)
{
    const std::vector<std::uint8_t> data = GetParam().make();
    const std::size_t stride = GetParam().stride;
    szdd::PaddedData padded;
    ASSERT_TRUE(padded.resize(data.size()));
    std::copy(data.begin(), data.end(), padded.data());
    szdd::Matches matches;
    ASSERT_TRUE(matches.resize(data.size()));
    const auto trees = std::make_unique<szdd::MatchTrees>();
    trees->findLongestMatches(padded, matches);
    for (std::size_t position = 0; position < data.size(); position += stride)
    {
        const std::size_t length = matches.length[position];
        ASSERT_EQ(length, szdd_test::referenceLongestMatch(data, position)) << "at " << position;
        if (length > 0)
        {
            const std::size_t distance = matches.distance[position];
            ASSERT_TRUE(szdd_test::matchesAt(data, position, distance, length))
                << "at " << position << ", distance " << distance;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, MatchFinderTest, testing::ValuesIn(matchCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
