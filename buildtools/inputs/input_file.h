// An input file as the checks see it: known to exist, to be a regular file and to be
// readable, with its size known before anything is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finding.h"

namespace inputs
{

class InputFile
{
public:
    // Opens `path`; on failure `problem` says why (missing, a folder, a fifo or a device,
    // unreadable, empty). Nothing but a regular file is ever opened, so a fifo cannot block.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::optional<Finding>& problem() const
    {
        return problem_;
    }
    std::uint64_t size() const
    {
        return size_;
    }
    // Up to `count` bytes from `at`; fewer at the end of the file.
    std::vector<std::uint8_t> read(std::uint64_t at, std::size_t count);
    // Reads up to `count` bytes from `at` into `bytes` and gives how many: fewer at the end
    // of the file, or when it cannot be read further.
    std::size_t read(std::uint64_t at, std::uint8_t* bytes, std::size_t count);

private:
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
    std::optional<Finding> problem_;
};

}  // namespace inputs
