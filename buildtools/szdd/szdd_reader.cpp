#include "szdd_reader.h"

#include <cinttypes>
#include <new>

#include "expander.h"
#include "format.h"
#include "header.h"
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
    return true;
}

bool SzddReader::next(const std::uint8_t** bytes, std::size_t* count)
{
    if (handedOut_)
    {
        expander_->takeOutput();
        handedOut_ = false;
    }
    while (!ended_ && !expander_->outputFull())
    {
        if (used_ == filled_)
        {
            const std::ptrdiff_t got = input_->read(buffer_.get(), kInputPiece);
            if (got < 0)
            {
                return false;
            }
            used_ = 0;
            filled_ = static_cast<std::size_t>(got);
            ended_ = got == 0;
            continue;
        }
        used_ += expander_->expand(buffer_.get() + used_, filled_ - used_);
        if (expander_->failed())
        {
            return fail("%s: %s", input_->path().c_str(), bodyProblem(*expander_).c_str());
        }
    }
    if (ended_ && expander_->finish() != ExpandStatus::kComplete)
    {
        return fail("%s: %s", input_->path().c_str(), bodyProblem(*expander_).c_str());
    }
    *bytes = expander_->output();
    *count = expander_->outputSize();
    handedOut_ = true;
    return true;
}

}  // namespace szdd
