#include "compress_bytes.h"

#include <cstring>
#include <memory>

#include "compressor.h"

namespace szdd_test
{

std::vector<std::uint8_t> compressBytes(const std::uint8_t* data, std::size_t size)
{
    // One for the whole run, as the packer keeps one for its input.
    static const std::unique_ptr<szdd::Compressor> compressor(new szdd::Compressor);
    szdd::PaddedData padded;
    szdd::HeapArray<std::uint8_t> file;
    if (!padded.resize(size))
    {
        return {};
    }
    if (size > 0)
    {
        std::memcpy(padded.data(), data, size);
    }
    if (compressor->compress(padded, file) != szdd::CompressStatus::kCompressed)
    {
        return {};
    }
    return std::vector<std::uint8_t>(file.data(), file.data() + file.size());
}

}  // namespace szdd_test
