// szdd: compresses files into the SZDD format, expands them, and checks a compressed file
// against its original.

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "compressor.h"
#include "input_file.h"
#include "output_file.h"
#include "report.h"
#include "szdd_reader.h"

namespace
{

constexpr int kFailure = 1;
constexpr int kUsage = 2;

const char kUsageText[] = "usage: szdd compress IN OUT | szdd expand IN OUT | szdd verify SZDD ORIGINAL\n";

// Hands `take` each piece of the file `reader` expands, in order, to the end. False, having
// said why, when the body proves bad or `take` refuses a piece.
template <typename Take>
bool forEachPiece(szdd::SzddReader& reader, Take take)
{
    for (;;)
    {
        const std::uint8_t* bytes = nullptr;
        std::size_t count = 0;
        if (!reader.next(&bytes, &count))
        {
            return false;
        }
        if (count == 0)
        {
            return true;
        }
        if (!take(bytes, count))
        {
            return false;
        }
    }
}

bool compressCommand(const std::string& in, const std::string& out)
{
    szdd::InputFile input;
    if (!input.open(in))
    {
        return false;
    }
    szdd::OutputFile output;
    if (!output.open(out, input))
    {
        return false;
    }
    szdd::PaddedData data;
    if (!input.readAll(data, szdd::kMaxInputLength))
    {
        return false;
    }
    const std::unique_ptr<szdd::Compressor> compressor(new (std::nothrow) szdd::Compressor);
    szdd::HeapArray<std::uint8_t> file;
    switch (compressor ? compressor->compress(data, file) : szdd::CompressStatus::kOutOfMemory)
    {
    case szdd::CompressStatus::kCompressed:
        break;
    case szdd::CompressStatus::kTooLong:
        return szdd::fail("%s: %zu bytes; szdd compresses at most %" PRIu64, in.c_str(), data.size(),
                          szdd::kMaxInputLength);
    case szdd::CompressStatus::kOutOfMemory:
        return szdd::fail("%s: not enough memory to compress %zu bytes", in.c_str(), data.size());
    case szdd::CompressStatus::kInconsistent:
        return szdd::fail("%s: internal error: the body and its parse disagree on its size", in.c_str());
    }
    return output.write(file.data(), file.size()) && output.commit();
}

bool expandCommand(const std::string& in, const std::string& out)
{
    szdd::InputFile input;
    szdd::OutputFile output;
    szdd::SzddReader reader;
    if (!input.open(in) || !output.open(out, input) || !reader.open(input))
    {
        return false;
    }
    return forEachPiece(reader, [&](const std::uint8_t* bytes, std::size_t count)
                        { return output.write(bytes, count); }) &&
           output.commit();
}

// Returns false, having said why, when `szddPath` does not expand to `originalPath`'s bytes.
bool verifyCommand(const std::string& szddPath, const std::string& originalPath)
{
    szdd::InputFile input;
    szdd::InputFile original;
    szdd::SzddReader reader;
    if (!input.open(szddPath) || !reader.open(input) || !original.open(originalPath))
    {
        return false;
    }
    // The first difference is told only once the whole body has proved good.
    std::vector<std::uint8_t> expected(std::size_t{ 1 } << 16);
    std::uint64_t compared = 0;  // bytes of both that are the same
    bool differs = false;        // at byte `compared`
    bool originalEnded = false;
    const bool expanded =
        forEachPiece(reader,
                     [&](const std::uint8_t* bytes, std::size_t count)
                     {
                         while (!differs && !originalEnded && count > 0)
                         {
                             const std::size_t piece = std::min(count, expected.size());
                             const std::ptrdiff_t got = original.read(expected.data(), piece);
                             if (got < 0)
                             {
                                 return false;
                             }
                             const std::size_t same = static_cast<std::size_t>(
                                 std::mismatch(bytes, bytes + got, expected.data()).first - bytes);
                             differs = same < static_cast<std::size_t>(got);
                             originalEnded = static_cast<std::size_t>(got) < piece;
                             compared += same;
                             bytes += same;
                             count -= same;
                         }
                         return true;
                     });
    if (!expanded)
    {
        return false;
    }
    if (differs)
    {
        return szdd::fail("%s differs from %s at byte %" PRIu64, szddPath.c_str(), originalPath.c_str(),
                          compared);
    }
    std::uint8_t next;
    const std::ptrdiff_t more = originalEnded ? 0 : original.read(&next, 1);
    if (more < 0)
    {
        return false;
    }
    if (originalEnded)
    {
        return szdd::fail("%s expands to %" PRIu32 " bytes but %s has %" PRIu64, szddPath.c_str(),
                          reader.expandedLength(), originalPath.c_str(), compared);
    }
    if (more > 0 && original.isRegular())
    {
        return szdd::fail("%s expands to %" PRIu32 " bytes but %s has %" PRIu64, szddPath.c_str(),
                          reader.expandedLength(), originalPath.c_str(),
                          static_cast<std::uint64_t>(original.status().st_size));
    }
    if (more > 0)
    {
        return szdd::fail("%s expands to %" PRIu32 " bytes but %s has more", szddPath.c_str(),
                          reader.expandedLength(), originalPath.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    const std::string command = argv[1];
    bool succeeded = false;
    if (command == "compress")
    {
        succeeded = compressCommand(argv[2], argv[3]);
    }
    else if (command == "expand")
    {
        succeeded = expandCommand(argv[2], argv[3]);
    }
    else if (command == "verify")
    {
        succeeded = verifyCommand(argv[2], argv[3]);
    }
    else
    {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    return succeeded ? 0 : kFailure;
}
