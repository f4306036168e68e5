// szdd: compresses files into the SZDD format, expands them, and checks a compressed file
// against its original.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "compressor.h"
#include "expander.h"
#include "file_io.h"
#include "format.h"
#include "format_error.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: szdd compress IN OUT | szdd expand IN OUT | szdd verify SZDD ORIGINAL\n";

// Expands `file`, read from `path`, into `sink`, naming the path in any complaint about it.
void expandNamed(const std::string& path, const std::vector<std::uint8_t>& file, const szdd::ByteSink& sink) {
    try {
        szdd::expand(file.data(), file.size(), sink);
    } catch (const szdd::FormatError& error) {
        throw szdd::FormatError(path + ": " + error.what());
    }
}

void compressCommand(const std::string& in, const std::string& out) {
    // Refuse an oversized regular file before reading it all in.
    const auto size = szdd::regularFileSize(in);
    if (size && *size > szdd::kMaxExpandedLength) {
        throw szdd::FormatError(in + ": " + std::to_string(*size) +
                                " bytes; SZDD records at most " +
                                std::to_string(szdd::kMaxExpandedLength));
    }
    if (size) {
        // The helper threads come up while the file is read.
        szdd::prepareToCompress(*size);
    }
    const szdd::PaddedData data = szdd::readFileAs<szdd::PaddedData>(in);
    try {
        szdd::writeFile(out, szdd::compress(data));
    } catch (const szdd::FormatError& error) {
        throw szdd::FormatError(in + ": " + error.what());
    }
}

void expandCommand(const std::string& in, const std::string& out) {
    // Read in full before the output is created: they may be the same file.
    const std::vector<std::uint8_t> file = szdd::readFile(in);
    szdd::OutputFile output(out);
    expandNamed(in, file, [&](const std::uint8_t* bytes, std::size_t count) { output.write(bytes, count); });
    output.commit();
}

// Returns false, having said why, when `szddPath` does not expand to `originalPath`'s bytes.
bool verifyCommand(const std::string& szddPath, const std::string& originalPath) {
    const std::vector<std::uint8_t> file = szdd::readFile(szddPath);
    const std::vector<std::uint8_t> original = szdd::readFile(originalPath);
    std::size_t expanded = 0;
    std::size_t firstDifference = SIZE_MAX;
    expandNamed(szddPath, file, [&](const std::uint8_t* bytes, std::size_t count) {
        const std::size_t overlap = expanded < original.size() ? std::min(count, original.size() - expanded) : 0;
        const std::uint8_t* const differs = std::mismatch(bytes, bytes + overlap, original.data() + expanded).first;
        if (firstDifference == SIZE_MAX && differs != bytes + overlap) {
            firstDifference = expanded + static_cast<std::size_t>(differs - bytes);
        }
        expanded += count;
    });
    if (expanded != original.size()) {
        std::fprintf(stderr, "szdd: %s expands to %zu bytes but %s has %zu\n", szddPath.c_str(),
                     expanded, originalPath.c_str(), original.size());
        return false;
    }
    if (firstDifference != SIZE_MAX) {
        std::fprintf(stderr, "szdd: %s differs from %s at byte %zu\n", szddPath.c_str(),
                     originalPath.c_str(), firstDifference);
        return false;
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
    try {
        if (command == "compress") {
            compressCommand(argv[2], argv[3]);
        } else if (command == "expand") {
            expandCommand(argv[2], argv[3]);
        } else if (command == "verify") {
            return verifyCommand(argv[2], argv[3]) ? 0 : kFailure;
        } else {
            std::fputs(kUsageText, stderr);
            return kUsage;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "szdd: %s\n", error.what());
        return kFailure;
    }
    return 0;
}
