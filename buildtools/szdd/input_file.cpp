#include "input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>

#include "report.h"

namespace szdd
{

InputFile::~InputFile()
{
    if (descriptor_ >= 0)
    {
        ::close(descriptor_);
    }
}

bool InputFile::open(const std::string& path)
{
    path_ = path;
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0)
    {
        return failWithError(errno, "cannot open %s", path.c_str());
    }
    if (::fstat(descriptor_, &status_) != 0)
    {
        return failWithError(errno, "cannot open %s", path.c_str());
    }
    return true;
}

std::ptrdiff_t InputFile::read(std::uint8_t* bytes, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count)
    {
        const ssize_t got = ::read(descriptor_, bytes + filled, count - filled);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0)
        {
            failWithError(errno, "cannot read %s", path_.c_str());
            return -1;
        }
        if (got == 0)
        {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(filled);
}

bool InputFile::readAll(PaddedData& data, std::uint64_t most)
{
    const std::uint64_t size = static_cast<std::uint64_t>(status_.st_size);
    if (isRegular() && size > most)
    {
        return fail("%s: %" PRIu64 " bytes; szdd compresses at most %" PRIu64, path_.c_str(), size, most);
    }
    // A regular file is read at its size and a byte more, to see that it ends there; anything
    // else, or a file that has grown, in growing steps, up to a byte more than `most`.
    std::uint64_t room = isRegular() ? size + 1 : 65536;
    std::size_t filled = 0;
    for (;;)
    {
        room = room < most + 1 ? room : most + 1;
        if (room > SIZE_MAX || !data.resize(static_cast<std::size_t>(room)))
        {
            return fail("%s: not enough memory to read %" PRIu64 " bytes", path_.c_str(), room);
        }
        const std::ptrdiff_t got = read(data.data() + filled, data.size() - filled);
        if (got < 0)
        {
            return false;
        }
        filled += static_cast<std::size_t>(got);
        if (filled < data.size())
        {
            break;
        }
        if (filled > most)
        {
            return fail("%s: more than %" PRIu64 " bytes; szdd compresses at most %" PRIu64, path_.c_str(),
                        most, most);
        }
        room += room / 2 + 65536;
    }
    if (!data.resize(filled))
    {
        return fail("%s: not enough memory to read %zu bytes", path_.c_str(), filled);
    }
    return true;
}

}  // namespace szdd
