#include "szdd_reader.h"

#include <cinttypes>
#include <new>

#include "format.h"
#include "problems.h"
#include "report.h"

namespace szdd
{
namespace
{

// The longest file whose body can expand to `length` bytes: every item a literal, each
// group of eight behind its control byte, and one more control byte with no items after
// the last group when that is full.
std::uint64_t largestFileFor(std::uint32_t length)
{
    const std::uint64_t groups = (std::uint64_t{ length } + kItemsPerGroup - 1) / kItemsPerGroup;
    return kHeaderSize + std::uint64_t{ length } + groups + (length % kItemsPerGroup == 0 ? 1 : 0);
}

// Reads through the input file, which says why when reading fails.
std::ptrdiff_t readInput(void* input, std::uint8_t* buffer, std::size_t size)
{
    return static_cast<InputFile*>(input)->read(buffer, size);
}

}  // namespace

SzddReader::SzddReader() = default;

SzddReader::~SzddReader() = default;

bool SzddReader::open(InputFile& input)
{
    input_ = &input;
    expander_.reset(new (std::nothrow) StreamExpander);
    buffer_.reset(new (std::nothrow) std::uint8_t[kInputPiece]);
    if (!expander_ || !buffer_)
    {
        return fail("%s: not enough memory to expand it", input.path().c_str());
    }
    const std::ptrdiff_t got = input.read(buffer_.get(), kHeaderSize);
    if (got < 0)
    {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(got);
    std::uint32_t length = 0;
    const HeaderStatus status = checkHeader(buffer_.get(), size, &length);
    if (status != HeaderStatus::kValid)
    {
        return fail("%s: %s", input.path().c_str(), headerProblem(status, buffer_.get(), size).c_str());
    }
    const std::uint64_t fileSize = static_cast<std::uint64_t>(input.status().st_size);
    if (input.isRegular() && fileSize > largestFileFor(length))
    {
        return fail("%s: %" PRIu64 " bytes, more than any SZDD file of %" PRIu32
                    " expanded bytes (at most %" PRIu64 ")",
                    input.path().c_str(), fileSize, length, largestFileFor(length));
    }
    expander_->start(length);
    body_.emplace(*expander_, readInput, &input, buffer_.get(), kInputPiece);
    return true;
}

bool SzddReader::next(const std::uint8_t** bytes, std::size_t* count)
{
    switch (body_->next(bytes, count))
    {
    case PieceStatus::kPiece:
        return true;
    case PieceStatus::kEnd:
        *count = 0;
        return true;
    case PieceStatus::kReadFailed:
        return false;
    case PieceStatus::kBadBody:
        break;
    }
    return fail("%s: %s", input_->path().c_str(), bodyProblem(*expander_).c_str());
}

}  // namespace szdd
