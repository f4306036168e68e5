#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace inputs
{
namespace
{

// Why something other than a regular file is no input, or null for a regular file.
const char* notAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISFIFO(mode))
        return "a fifo (named pipe), not a file; name the file itself";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a file; name the file itself";
    if (S_ISSOCK(mode))
        return "a socket, not a file; name the file itself";
    return "not a file";
}

std::string cannotRead(int error)
{
    return std::string("cannot be read: ") + std::strerror(error);
}

}  // namespace

InputFile::InputFile(const std::string& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
    {
        problem_ = errorAt("", errno == ENOENT ? "no such file" : cannotRead(errno));
        return;
    }
    if (const char* why = notAFile(status.st_mode))
    {
        problem_ = errorAt("", why);
        return;
    }
    // Without waiting, and seen again once open, in case the name now leads to a fifo.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0)
    {
        problem_ = errorAt("", cannotRead(errno));
        return;
    }
    if (const char* why = notAFile(status.st_mode))
    {
        problem_ = errorAt("", why);
        return;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    if (size_ == 0)
        problem_ = errorAt("", "empty");
}

InputFile::~InputFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::size_t InputFile::read(std::uint64_t at, std::uint8_t* bytes, std::size_t count)
{
    if (problem_ || at >= size_)
        return 0;
    if (count > size_ - at)
        count = static_cast<std::size_t>(size_ - at);
    std::size_t filled = 0;
    while (filled < count)
    {
        const ssize_t got =
            ::pread(descriptor_, bytes + filled, count - filled, static_cast<off_t>(at + filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

std::vector<std::uint8_t> InputFile::read(std::uint64_t at, std::size_t count)
{
    if (at >= size_)
        return {};
    if (count > size_ - at)
        count = static_cast<std::size_t>(size_ - at);
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(read(at, bytes.data(), count));
    return bytes;
}

}  // namespace inputs
