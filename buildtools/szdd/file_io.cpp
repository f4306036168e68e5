#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "padded_data.h"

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

template <class Buffer>
Buffer readFileAs(const std::string& path) {
    const FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throwFileError("open", path);
    }
    Buffer bytes(regularFileSize(path).value_or(0));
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
            bytes.data()[filled++] = static_cast<std::uint8_t>(next);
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

template std::vector<std::uint8_t> readFileAs(const std::string& path);
template PaddedData readFileAs(const std::string& path);

OutputFile::OutputFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) {
        throwFileError("create", path);
    }
}

OutputFile::~OutputFile() {
    if (file_) {
        std::fclose(file_);
        std::remove(path_.c_str());
    }
}

void OutputFile::write(const std::uint8_t* bytes, std::size_t count) {
    if (std::fwrite(bytes, 1, count, file_) != count) {
        throwFileError("write", path_);
    }
}

void OutputFile::commit() {
    const bool flushed = std::fflush(file_) == 0;
    std::fclose(file_);
    file_ = nullptr;
    if (!flushed) {
        std::remove(path_.c_str());
        throwFileError("write", path_);
    }
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    OutputFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

}  // namespace szdd
