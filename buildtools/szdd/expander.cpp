#include "expander.h"

#include <memory>

#include "format_error.h"
#include "header.h"

namespace szdd
{

std::string bodyProblem(const StreamExpander& expander)
{
    const std::string length = std::to_string(expander.expandedLength());
    switch (expander.status())
    {
    case ExpandStatus::kPastLength:
        return "body expands past the " + length + " bytes given in the header";
    case ExpandStatus::kEndsInsideReference:
        return "body ends inside a back-reference, after its first byte";
    case ExpandStatus::kShortOfLength:
        return "body expands to " + std::to_string(expander.expandedSoFar()) +
               " bytes but the header gives " + length;
    case ExpandStatus::kExpanding:
    case ExpandStatus::kComplete:
        break;
    }
    return "body not expanded";
}

void expand(const std::uint8_t* file, std::size_t size, const ByteSink& sink)
{
    const std::uint32_t length = readHeader(file, size);
    const auto expander = std::make_unique<StreamExpander>();
    expander->start(length);
    const std::uint8_t* in = file + kHeaderSize;
    const std::uint8_t* const end = file + size;
    while (in < end && !expander->failed())
    {
        in += expander->expand(in, static_cast<std::size_t>(end - in));
        if (expander->outputFull())
        {
            sink(expander->output(), expander->outputSize());
            expander->takeOutput();
        }
    }
    if (expander->finish() != ExpandStatus::kComplete)
    {
        throw FormatError(bodyProblem(*expander));
    }
    sink(expander->output(), expander->outputSize());
}

std::vector<std::uint8_t> expand(const std::uint8_t* file, std::size_t size)
{
    std::vector<std::uint8_t> out;
    expand(file, size,
           [&](const std::uint8_t* bytes, std::size_t count)
           { out.insert(out.end(), bytes, bytes + count); });
    return out;
}

}  // namespace szdd
