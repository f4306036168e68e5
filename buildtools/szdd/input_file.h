// A file the command line reads: a regular file, a device or a pipe.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "padded_data.h"

namespace szdd
{

class InputFile
{
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` for reading. False, having said why, when it cannot.
    bool open(const std::string& path);

    const std::string& path() const
    {
        return path_;
    }
    // The file as the system knows it, whatever name or link it was reached through.
    const struct stat& status() const
    {
        return status_;
    }
    // Whether its size is known before it is read: a regular file's.
    bool isRegular() const
    {
        return S_ISREG(status_.st_mode);
    }

    // Reads up to `count` bytes into `bytes` and returns how many: fewer only at the end, 0
    // there. -1, having said why, when reading fails.
    std::ptrdiff_t read(std::uint8_t* bytes, std::size_t count);

    // Reads the whole file into `data`. False, having said why, when reading fails, memory
    // runs short, or the file holds more than `most` bytes.
    bool readAll(PaddedData& data, std::uint64_t most);

private:
    std::string path_;
    int descriptor_ = -1;
    struct stat status_ = {};
};

}  // namespace szdd
