#include "input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace inputs
{

InputFile::InputFile(const std::string& path)
{
    struct stat status
    {
    };
    if (stat(path.c_str(), &status) != 0)
    {
        problem_ = errorAt("", errno == ENOENT ? "no such file"
                                               : std::string("cannot be read: ") + std::strerror(errno));
        return;
    }
    if (!S_ISREG(status.st_mode))
    {
        problem_ = errorAt("", "not a file");
        return;
    }
    stream_.open(path, std::ios::binary);
    if (!stream_)
    {
        problem_ = errorAt("", std::string("cannot be read: ") + std::strerror(errno));
        return;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    if (size_ == 0)
        problem_ = errorAt("", "empty");
}

std::vector<std::uint8_t> InputFile::read(std::uint64_t at, std::size_t count)
{
    if (at >= size_)
        return {};
    if (count > size_ - at)
        count = static_cast<std::size_t>(size_ - at);
    std::vector<std::uint8_t> bytes(count);
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(at));
    stream_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(stream_.gcount()));
    return bytes;
}

}  // namespace inputs
