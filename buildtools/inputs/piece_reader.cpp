#include "piece_reader.h"

namespace inputs
{

PieceReader::PieceReader(InputFile& file) : file_(file), end_(file.size())
{
}

void PieceReader::load(std::uint64_t at)
{
    start_ = at;
    piece_.resize(kPieceBytes);
    const std::size_t got = file_.read(start_, piece_.data(), piece_.size());
    piece_.resize(got);
    // A file that shrank, or could not be read further, ends where its bytes did.
    if (got < kPieceBytes && start_ + got < end_)
        end_ = start_ + got;
}

}  // namespace inputs
