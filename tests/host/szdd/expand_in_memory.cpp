/*
 * Expands an SZDD file that lies wholly in memory. readHeader turns a bad header into a
 * FormatError; expand then wraps the bytes after the header in a MemorySource, which
 * ExpandingReader pulls through readMemory, and hands each piece to the sink. The overload
 * returning a vector takes the same path with a sink that appends.
 */
#include "expand_in_memory.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "expanding_reader.h"
#include "format.h"
#include "problems.h"

namespace szdd
{
namespace
{

// The body's bytes still to be read.
struct MemorySource
{
    const std::uint8_t* next;
    const std::uint8_t* end;
};

std::ptrdiff_t readMemory(void* source, std::uint8_t* buffer, std::size_t size)
{
    MemorySource& memory = *static_cast<MemorySource*>(source);
    // Comes to 0 once the body is used up, which tells the reader that the input has ended.
    const std::size_t count = std::min(size, static_cast<std::size_t>(memory.end - memory.next));
    std::memcpy(buffer, memory.next, count);
    memory.next += count;
    return static_cast<std::ptrdiff_t>(count);
}

}  // namespace

std::uint32_t readHeader(const std::uint8_t* file, std::size_t size)
{
    std::uint32_t length = 0;
    const HeaderStatus status = checkHeader(file, size, &length);
    if (status != HeaderStatus::kValid)
    {
        throw FormatError(headerProblem(status, file, size));
    }
    return length;
}

void expand(const std::uint8_t* file, std::size_t size, const ByteSink& sink)
{
    const std::uint32_t length = readHeader(file, size);
    const auto expander = std::make_unique<StreamExpander>();
    expander->start(length);
    // Stays inside the file only because readHeader has already thrown for one shorter than a
    // header.
    MemorySource source = { file + kHeaderSize, file + size };
    std::vector<std::uint8_t> input(std::size_t{ 1 } << 16);
    ExpandingReader reader(*expander, readMemory, &source, input.data(), input.size());
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
    PieceStatus status;
    while ((status = reader.next(&bytes, &count)) == PieceStatus::kPiece)
    {
        sink(bytes, count);
    }
    // readMemory never reports a failure, so anything but kEnd here is a fault in the body.
    if (status != PieceStatus::kEnd)
    {
        throw FormatError(bodyProblem(*expander));
    }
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
