#include "stream_feed.h"

#include <algorithm>
#include <memory>

namespace szdd_test
{

StreamResult streamExpand(const std::uint8_t* file, std::size_t size,
                          const std::vector<std::size_t>& pieceSizes)
{
    StreamResult result;
    std::uint32_t length = 0;
    result.header = szdd::checkHeader(file, size, &length);
    if (result.header != szdd::HeaderStatus::kValid)
    {
        return result;
    }
    const auto expander = std::make_unique<szdd::StreamExpander>();
    expander->start(length);
    auto take = [&]
    {
        if (expander->outputSize() < szdd::StreamExpander::kPieceSize)
        {
            result.piecesFull = false;
        }
        result.output.insert(result.output.end(), expander->output(),
                             expander->output() + expander->outputSize());
        expander->takeOutput();
    };
    std::size_t next = szdd::kHeaderSize;
    for (std::size_t turn = 0; next < size && !expander->failed(); ++turn)
    {
        // A piece read from the file, then given until the expander has taken all of it.
        const std::size_t piece = std::min(pieceSizes[turn % pieceSizes.size()], size - next);
        std::size_t used = 0;
        while (used < piece && !expander->failed())
        {
            used += expander->expand(file + next + used, piece - used);
            if (expander->outputFull())
            {
                take();
            }
        }
        next += piece;
    }
    result.body = expander->finish();
    const bool lastFull = result.piecesFull;
    take();
    result.piecesFull = lastFull;
    return result;
}

}  // namespace szdd_test
