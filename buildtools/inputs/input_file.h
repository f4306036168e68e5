// An input file as the checks see it: known to exist, to be a regular file and to be
// readable, with its size known before anything is read.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "finding.h"

namespace inputs
{

class InputFile
{
public:
    // Opens `path`; on failure `problem` says why (missing, a folder, unreadable, empty).
    explicit InputFile(const std::string& path);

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
    std::vector<std::uint8_t> readAll()
    {
        return read(0, static_cast<std::size_t>(size_));
    }

private:
    std::ifstream stream_;
    std::uint64_t size_ = 0;
    std::optional<Finding> problem_;
};

}  // namespace inputs
