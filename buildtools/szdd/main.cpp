// szdd: compresses files into the SZDD format, expands them, and checks a compressed file
// against its original.

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "compressor.h"
#include "expander.h"
#include "format.h"
#include "format_error.h"
#include "header.h"
#include "input_file.h"
#include "output_file.h"
#include "report.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: szdd compress IN OUT | szdd expand IN OUT | szdd verify SZDD ORIGINAL\n";

bool compressCommand(const std::string& in, const std::string& out) {
    szdd::InputFile input;
    if (!input.open(in)) {
        return false;
    }
    szdd::OutputFile output;
    if (!output.open(out, input)) {
        return false;
    }
    szdd::PaddedData data;
    if (!input.readAll(data, szdd::kMaxInputLength)) {
        return false;
    }
    const std::unique_ptr<szdd::Compressor> compressor(new (std::nothrow) szdd::Compressor);
    szdd::HeapArray<std::uint8_t> file;
    switch (compressor ? compressor->compress(data, file) : szdd::CompressStatus::kOutOfMemory) {
    case szdd::CompressStatus::kCompressed:
        break;
    case szdd::CompressStatus::kTooLong:
        return szdd::fail("%s: %zu bytes; szdd compresses at most %" PRIu64, in.c_str(), data.size(),
                          szdd::kMaxInputLength);
    case szdd::CompressStatus::kOutOfMemory:
        return szdd::fail("%s: not enough memory to compress %zu bytes", in.c_str(), data.size());
    case szdd::CompressStatus::kInconsistent:
        return szdd::fail("%s: internal error: the body outgrew the size its parse worked out", in.c_str());
    }
    return output.write(file.data(), file.size()) && output.commit();
}

// The whole of `input`, an SZDD file whose header is checked before the rest is read.
bool readSzdd(szdd::InputFile& input, std::vector<std::uint8_t>& file) {
    file.resize(szdd::kHeaderSize);
    const std::ptrdiff_t got = input.read(file.data(), file.size());
    if (got < 0) {
        return false;
    }
    file.resize(static_cast<std::size_t>(got));
    try {
        szdd::readHeader(file.data(), file.size());
    } catch (const szdd::FormatError& error) {
        return szdd::fail("%s: %s", input.path().c_str(), error.what());
    }
    for (;;) {
        const std::size_t filled = file.size();
        file.resize(filled + (std::size_t{1} << 16));
        const std::ptrdiff_t more = input.read(file.data() + filled, file.size() - filled);
        if (more < 0) {
            return false;
        }
        file.resize(filled + static_cast<std::size_t>(more));
        if (file.size() < filled + (std::size_t{1} << 16)) {
            return true;
        }
    }
}

// Expands `file`, read from `path`, into `sink`, naming the path in any complaint about it.
bool expandNamed(const std::string& path, const std::vector<std::uint8_t>& file, const szdd::ByteSink& sink) {
    try {
        szdd::expand(file.data(), file.size(), sink);
    } catch (const szdd::FormatError& error) {
        return szdd::fail("%s: %s", path.c_str(), error.what());
    }
    return true;
}

bool expandCommand(const std::string& in, const std::string& out) {
    szdd::InputFile input;
    szdd::OutputFile output;
    std::vector<std::uint8_t> file;
    if (!input.open(in) || !output.open(out, input) || !readSzdd(input, file)) {
        return false;
    }
    bool written = true;
    const bool expanded = expandNamed(in, file, [&](const std::uint8_t* bytes, std::size_t count) {
        written = written && output.write(bytes, count);
    });
    return expanded && written && output.commit();
}

// Returns false, having said why, when `szddPath` does not expand to `originalPath`'s bytes.
bool verifyCommand(const std::string& szddPath, const std::string& originalPath) {
    szdd::InputFile input;
    szdd::InputFile original;
    std::vector<std::uint8_t> file;
    if (!input.open(szddPath) || !readSzdd(input, file) || !original.open(originalPath)) {
        return false;
    }
    // The first difference is told only once the body has proved good.
    std::vector<std::uint8_t> expected(std::size_t{1} << 16);
    std::uint64_t expanded = 0;
    bool readable = true;
    std::uint64_t difference = UINT64_MAX;
    bool longer = false;
    const bool valid = expandNamed(szddPath, file, [&](const std::uint8_t* bytes, std::size_t count) {
        while (readable && difference == UINT64_MAX && !longer && count > 0) {
            const std::size_t piece = std::min(count, expected.size());
            const std::ptrdiff_t got = original.read(expected.data(), piece);
            readable = got >= 0;
            const std::size_t same = readable ? static_cast<std::size_t>(got) : 0;
            const std::uint8_t* const mismatch = std::mismatch(bytes, bytes + same, expected.data()).first;
            if (mismatch != bytes + same) {
                difference = expanded + static_cast<std::uint64_t>(mismatch - bytes);
            }
            longer = readable && same < piece;
            expanded += same;
            bytes += same;
            count -= same;
        }
    });
    if (!valid || !readable) {
        return false;
    }
    if (difference != UINT64_MAX) {
        return szdd::fail("%s differs from %s at byte %" PRIu64, szddPath.c_str(), originalPath.c_str(),
                          difference);
    }
    if (longer) {
        return szdd::fail("%s expands to more bytes than %s has", szddPath.c_str(), originalPath.c_str());
    }
    std::uint8_t next;
    const std::ptrdiff_t more = original.read(&next, 1);
    if (more < 0) {
        return false;
    }
    if (more > 0) {
        return szdd::fail("%s expands to %" PRIu64 " bytes but %s has more", szddPath.c_str(), expanded,
                          originalPath.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    const std::string command = argv[1];
    bool succeeded = false;
    if (command == "compress") {
        succeeded = compressCommand(argv[2], argv[3]);
    } else if (command == "expand") {
        succeeded = expandCommand(argv[2], argv[3]);
    } else if (command == "verify") {
        succeeded = verifyCommand(argv[2], argv[3]);
    } else {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    return succeeded ? 0 : kFailure;
}
