// The streaming expander given its input in pieces of every awkward size: a piece may end
// anywhere in a group, inside a back-reference or in the header's last group, and the output
// must come out the same, in full pieces, with the same verdict on bad bodies.

#include <gtest/gtest.h>

#include "compress_bytes.h"
#include "reference_expand.h"
#include "stream_feed.h"
#include "szdd_file.h"
#include "test_inputs.h"

namespace
{

using Bytes = std::vector<std::uint8_t>;
using szdd::ExpandStatus;
using szdd_test::streamExpand;

struct Feed
{
    const char* name;
    std::vector<std::size_t> pieceSizes;
};

void PrintTo(const Feed& c, std::ostream* os)
{
    *os << c.name;
}

const Feed kFeeds[] = {
    { "OneByte", { 1 } },
    { "TwoBytes", { 2 } },
    { "OddSizes", { 3, 5, 7, 11, 13 } },
    { "JustUnderAGroup", { 16 } },
    { "AWholeGroup", { 17 } },
    { "GroupThenOne", { 17, 1 } },
    { "WindowLessOne", { 4095 } },
    { "PiecePlusOne", { szdd::StreamExpander::kPieceSize + 1 } },
    { "Whole", { std::size_t{ 1 } << 30 } },
};

// Inputs that exercise the literal run, the overlapping copy, references into the first
// blanks and output across several pieces.
const std::vector<Bytes>& packedInputs()
{
    static const std::vector<Bytes> inputs = {
        szdd_test::executableLike(600000, 3),
        szdd_test::randomBytes(70000, 4),
        Bytes(200000, 0),
        szdd_test::bytesOf("  blanks first, then a few words, then blanks again    "),
        {},
    };
    return inputs;
}

class StreamFeedTest : public testing::TestWithParam<Feed>
{
};

TEST_P(StreamFeedTest, ExpandsEveryInputBackInFullPieces)
{
    for (const Bytes& input : packedInputs())
    {
        const Bytes file = szdd_test::compressBytes(input);
        const szdd_test::StreamResult result = streamExpand(file, GetParam().pieceSizes);
        EXPECT_EQ(result.body, ExpandStatus::kComplete) << input.size() << " bytes";
        EXPECT_TRUE(result.output == input) << input.size() << " bytes";
        EXPECT_TRUE(result.piecesFull) << input.size() << " bytes";
    }
}

// Cut at every point of its last groups, a body fails as the plain expander says: inside a
// reference when its cut leaves the first byte of one, short of the length otherwise.
TEST_P(StreamFeedTest, ACutBodyFailsAsThePlainExpanderSays)
{
    const Bytes input = szdd_test::randomText(3000, 3, 9);
    const Bytes file = szdd_test::compressBytes(input);
    for (std::size_t cut = std::max<std::size_t>(szdd::kHeaderSize, file.size() - 200); cut < file.size();
         ++cut)
    {
        const Bytes shorter(file.begin(), file.begin() + cut);
        const bool parses = szdd_test::referenceExpandBody(shorter.data() + 14, cut - 14).has_value();
        EXPECT_EQ(streamExpand(shorter, GetParam().pieceSizes).body,
                  parses ? ExpandStatus::kShortOfLength : ExpandStatus::kEndsInsideReference)
            << "cut at " << cut;
    }
}

TEST_P(StreamFeedTest, ABodyBeyondTheHeadersLengthFailsAtOnce)
{
    const Bytes input = szdd_test::executableLike(100000, 5);
    Bytes file = szdd_test::compressBytes(input);
    const Bytes body(file.begin() + 14, file.end());
    for (const std::uint32_t length : { 0u, 1u, 65536u, static_cast<std::uint32_t>(input.size() - 1) })
    {
        const szdd_test::StreamResult result =
            streamExpand(szdd_test::szddFile(length, body), GetParam().pieceSizes);
        EXPECT_EQ(result.body, ExpandStatus::kPastLength) << length;
        EXPECT_LE(result.output.size(), length);
        EXPECT_TRUE(std::equal(result.output.begin(), result.output.end(), input.begin())) << length;
    }
}

// A header cut anywhere is too short, and is judged from its own bytes alone: each cut is a
// buffer of exactly that size, so a read past it shows in the sanitizer build.
TEST(HeaderCheck, AHeaderCutAnywhereIsTooShort)
{
    const Bytes file = szdd_test::szddFile(1234, {});
    for (std::size_t size = 0; size < szdd::kHeaderSize; ++size)
    {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        std::uint32_t length = 0;
        EXPECT_EQ(szdd::checkHeader(cut.data(), cut.size(), &length), szdd::HeaderStatus::kTooShort) << size;
    }
    std::uint32_t length = 0;
    EXPECT_EQ(szdd::checkHeader(file.data(), szdd::kHeaderSize, &length), szdd::HeaderStatus::kValid);
    EXPECT_EQ(length, 1234u);
}

INSTANTIATE_TEST_SUITE_P(Pieces, StreamFeedTest, testing::ValuesIn(kFeeds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
