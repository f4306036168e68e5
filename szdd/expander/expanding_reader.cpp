#include "expanding_reader.h"

namespace szdd
{

PieceStatus ExpandingReader::next(const std::uint8_t** bytes, std::size_t* count)
{
    if (finished_)
    {
        return PieceStatus::kEnd;
    }
    if (handedOut_)
    {
        expander_.takeOutput();
        handedOut_ = false;
    }
    while (!ended_ && !expander_.outputFull())
    {
        if (used_ == filled_)
        {
            const std::ptrdiff_t got = read_(source_, input_, inputSize_);
            if (got < 0)
            {
                return PieceStatus::kReadFailed;
            }
            used_ = 0;
            filled_ = static_cast<std::size_t>(got);
            ended_ = got == 0;
            continue;
        }
        used_ += expander_.expand(input_ + used_, filled_ - used_);
        if (expander_.failed())
        {
            return PieceStatus::kBadBody;
        }
    }
    if (ended_)
    {
        if (expander_.finish() != ExpandStatus::kComplete)
        {
            return PieceStatus::kBadBody;
        }
        finished_ = true;
    }
    *bytes = expander_.output();
    *count = expander_.outputSize();
    handedOut_ = true;
    return PieceStatus::kPiece;
}

}  // namespace szdd
