// Whole-file reads and writes for the command line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace szdd {

// A file that cannot be opened, read or written; the message names the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The size of `path` if it is a regular file, known before reading it.
std::optional<std::uintmax_t> regularFileSize(const std::string& path);

// The whole file at `path`, in a Buffer of bytes (std::vector or PaddedData).
template <class Buffer>
Buffer readFileAs(const std::string& path);

inline std::vector<std::uint8_t> readFile(const std::string& path) {
    return readFileAs<std::vector<std::uint8_t>>(path);
}

// A file written a piece at a time. Unless commit() is reached, it is removed again: a
// failed run leaves no half-written output behind.
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const std::uint8_t* bytes, std::size_t count);
    void commit();

private:
    std::string path_;
    std::FILE* file_;
};

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace szdd
