// libFuzzer harness for the expander: on any bytes it must not crash or read out of bounds,
// and must agree with the plain ring-buffer expander on what it accepts and what it yields,
// given its input whole or in small pieces of odd sizes. The same bytes, compressed, must
// also expand back to themselves.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "compress_bytes.h"
#include "expand_in_memory.h"
#include "reference_expand.h"
#include "stream_feed.h"
#include "szdd_file.h"

namespace
{

// Expands `file` in pieces cycling through sizes taken from its own bytes (1 to 32).
void expectStreamAgreement(const std::uint8_t* file, std::size_t size,
                           const std::optional<std::vector<std::uint8_t>>& expected)
{
    std::vector<std::size_t> pieceSizes;
    for (std::size_t i = 0; i < 4; ++i)
    {
        pieceSizes.push_back(1 + (i < size ? file[size - 1 - i] % 32 : i));
    }
    const szdd_test::StreamResult result = szdd_test::streamExpand(file, size, pieceSizes);
    const bool complete = result.body == szdd::ExpandStatus::kComplete;
    if (complete != expected.has_value() || (complete && result.output != *expected) || !result.piecesFull)
    {
        __builtin_trap();
    }
}

// Expands `file` every way; traps when they disagree.
void expectAgreement(const std::uint8_t* file, std::size_t size)
{
    const auto expected = szdd_test::referenceExpand(file, size);
    expectStreamAgreement(file, size, expected);
    try
    {
        const std::vector<std::uint8_t> out = szdd::expand(file, size);
        if (!expected || *expected != out)
        {
            __builtin_trap();
        }
    }
    catch (const szdd::FormatError&)
    {
        if (expected)
        {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // As a whole file: mostly bad headers and lengths.
    expectAgreement(data, size);
    // As a body under a header whose length fits it, which reaches the decoding proper.
    const auto body = szdd_test::referenceExpandBody(data, size);
    const std::vector<std::uint8_t> file = szdd_test::szddFile(
        body ? static_cast<std::uint32_t>(body->size()) : 0, std::vector<std::uint8_t>(data, data + size));
    expectAgreement(file.data(), file.size());
    // As data to compress.
    const std::vector<std::uint8_t> packed = szdd_test::compressBytes(data, size);
    if (szdd_test::referenceExpand(packed) != std::vector<std::uint8_t>(data, data + size))
    {
        __builtin_trap();
    }
    return 0;
}
