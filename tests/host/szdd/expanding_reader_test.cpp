// The reader the installer and the packer expand their files with, given its compressed bytes
// by a read function in reads of every awkward size: the pieces come out whole and full, the
// end is told once the body proved whole, and a failing read or a bad body stops it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "compress_bytes.h"
#include "expanding_reader.h"
#include "szdd_file.h"
#include "test_inputs.h"

namespace
{

using Bytes = std::vector<std::uint8_t>;
using szdd::PieceStatus;
using szdd::StreamExpander;

const char* const kStatusNames[] = { "kPiece", "kEnd", "kReadFailed", "kBadBody" };

}  // namespace

namespace szdd
{
void PrintTo(PieceStatus status, std::ostream* out)
{
    *out << kStatusNames[static_cast<int>(status)];
}
}  // namespace szdd

namespace
{

constexpr std::size_t kPiece = StreamExpander::kPieceSize;

// A compressed body read at most `readSize` bytes at a time; reads fail once `failAfter` bytes
// have been given.
struct Source
{
    Bytes body;
    std::size_t readSize;
    std::size_t failAfter = SIZE_MAX;
    std::size_t given = 0;
    unsigned reads = 0;
};

std::ptrdiff_t readSource(void* context, std::uint8_t* buffer, std::size_t size)
{
    Source& source = *static_cast<Source*>(context);
    ++source.reads;
    if (source.given >= source.failAfter)
        return -1;
    const std::size_t count = std::min(
        { size, source.readSize, source.body.size() - source.given, source.failAfter - source.given });
    if (count > 0)
        std::memcpy(buffer, source.body.data() + source.given, count);
    source.given += count;
    return static_cast<std::ptrdiff_t>(count);
}

struct Outcome
{
    PieceStatus last = PieceStatus::kPiece;
    Bytes output;
    std::vector<std::size_t> pieces;
};

// Pulls every piece of the file `file` (header included) until anything but a piece comes.
Outcome pullAll(const Bytes& file, Source& source, StreamExpander& expander)
{
    std::uint32_t length = 0;
    EXPECT_EQ(szdd::checkHeader(file.data(), file.size(), &length), szdd::HeaderStatus::kValid);
    source.body.assign(file.begin() + szdd::kHeaderSize, file.end());
    expander.start(length);
    Bytes input(1 << 16);
    szdd::ExpandingReader reader(expander, readSource, &source, input.data(), input.size());
    Outcome outcome;
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
    while ((outcome.last = reader.next(&bytes, &count)) == PieceStatus::kPiece)
    {
        outcome.output.insert(outcome.output.end(), bytes, bytes + count);
        outcome.pieces.push_back(count);
    }
    // Once ended, it stays ended and reads no more.
    if (outcome.last == PieceStatus::kEnd)
    {
        const unsigned reads = source.reads;
        EXPECT_EQ(reader.next(&bytes, &count), PieceStatus::kEnd);
        EXPECT_EQ(source.reads, reads);
    }
    return outcome;
}

struct Reads
{
    const char* name;
    std::size_t readSize;
};

void PrintTo(const Reads& reads, std::ostream* out)
{
    *out << reads.name;
}

const Reads kReads[] = {
    { "OneByte", 1 },
    { "OddSize", 4093 },
    { "TheBuffer", 1 << 16 },
    { "MoreThanTheBuffer", 1 << 20 },
};

class ExpandingReaderTest : public testing::TestWithParam<Reads>
{
protected:
    StreamExpander& expander()
    {
        return *expander_;
    }

private:
    std::unique_ptr<StreamExpander> expander_ = std::make_unique<StreamExpander>();
};

TEST_P(ExpandingReaderTest, HandsOutTheWholeExpansionInFullPiecesThenTheEnd)
{
    for (const Bytes& input : { szdd_test::executableLike(600000, 7), Bytes(2 * kPiece, 'x'), Bytes() })
    {
        Source source{ {}, GetParam().readSize };
        const Outcome outcome = pullAll(szdd_test::compressBytes(input), source, expander());
        EXPECT_EQ(outcome.last, PieceStatus::kEnd) << input.size() << " bytes";
        EXPECT_TRUE(outcome.output == input) << input.size() << " bytes";
        ASSERT_FALSE(outcome.pieces.empty()) << input.size() << " bytes";
        for (std::size_t i = 0; i + 1 < outcome.pieces.size(); ++i)
            EXPECT_GE(outcome.pieces[i], kPiece) << "piece " << i << " of " << input.size() << " bytes";
        EXPECT_LT(outcome.pieces.back(), kPiece) << input.size() << " bytes";
    }
}

// Also after the body's last byte, where the end would have been read.
TEST_P(ExpandingReaderTest, AFailingReadStopsItWithoutAnEnd)
{
    const Bytes file = szdd_test::compressBytes(szdd_test::executableLike(600000, 8));
    const std::size_t body = file.size() - szdd::kHeaderSize;
    for (const std::size_t failAfter : { std::size_t{ 0 }, std::size_t{ 1 }, body / 2, body - 1, body })
    {
        Source source{ {}, GetParam().readSize, failAfter };
        const Outcome outcome = pullAll(file, source, expander());
        EXPECT_EQ(outcome.last, PieceStatus::kReadFailed) << "failing after " << failAfter << " of " << body;
    }
}

TEST_P(ExpandingReaderTest, ABadBodyStopsItWithTheExpandersVerdict)
{
    const Bytes input = szdd_test::executableLike(100000, 9);
    const Bytes file = szdd_test::compressBytes(input);
    const Bytes body(file.begin() + szdd::kHeaderSize, file.end());
    const struct
    {
        Bytes file;
        szdd::ExpandStatus verdict;
    } cases[] = {
        { szdd_test::szddFile(static_cast<std::uint32_t>(input.size() + 1), body),
          szdd::ExpandStatus::kShortOfLength },
        { szdd_test::szddFile(static_cast<std::uint32_t>(input.size() - 1), body),
          szdd::ExpandStatus::kPastLength },
    };
    for (const auto& c : cases)
    {
        Source source{ {}, GetParam().readSize };
        const Outcome outcome = pullAll(c.file, source, expander());
        EXPECT_EQ(outcome.last, PieceStatus::kBadBody);
        EXPECT_EQ(expander().status(), c.verdict);
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, ExpandingReaderTest, testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
