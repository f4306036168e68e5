#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace szdd {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void throwFileError(const char* action, const std::string& path) {
    throw FileError("cannot " + std::string(action) + " " + path + ": " + std::strerror(errno));
}

}  // namespace

std::optional<std::uintmax_t> regularFileSize(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? std::nullopt : std::optional<std::uintmax_t>(size);
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    const FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throwFileError("open", path);
    }
    std::vector<std::uint8_t> bytes(regularFileSize(path).value_or(0));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // Full at the expected size: grow only if there is more (the file grew, or is
            // not a regular file).
            const int next = std::fgetc(file.get());
            if (next == EOF) {
                break;
            }
            bytes.resize(bytes.size() + bytes.size() / 2 + 65536);
            bytes[filled++] = static_cast<std::uint8_t>(next);
        }
        const std::size_t got = std::fread(bytes.data() + filled, 1, bytes.size() - filled, file.get());
        if (got == 0) {
            break;
        }
        filled += got;
    }
    if (std::ferror(file.get())) {
        throwFileError("read", path);
    }
    bytes.resize(filled);
    return bytes;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const FileHandle file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        throwFileError("create", path);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0) {
        throwFileError("write", path);
    }
}

}  // namespace szdd
