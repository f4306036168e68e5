#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "interrupt_guard.h"
#include "report.h"

namespace szdd
{
namespace
{

// The file a link leads to, or `path` itself when it is no link or leads nowhere.
std::string followLinks(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open(const std::string& path, const InputFile& input)
{
    path_ = path;
    struct stat existing;
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && existing.st_dev == input.status().st_dev && existing.st_ino == input.status().st_ino)
    {
        return fail("%s is the input %s: nothing written", path.c_str(), input.path().c_str());
    }
    if (exists && !S_ISREG(existing.st_mode))
    {
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor_ < 0)
        {
            return failWithError(errno, "cannot write %s", path.c_str());
        }
        return true;
    }
    // Beside the file a link leads to, so that the link stays and leads to the new file.
    target_ = exists ? followLinks(path) : path;
    // Short enough for any file system's names, hidden, and unique to this process.
    const std::string name = nameOf(target_).substr(0, 200);
    for (unsigned attempt = 0; descriptor_ < 0; ++attempt)
    {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()), attempt);
        temporary_ = folderOf(target_) + "/." + name + suffix;
        descriptor_ = createRemovedOnInterrupt(temporary_);
        if (descriptor_ < 0 && (errno != EEXIST || attempt == 100))
        {
            const int error = errno;
            temporary_.clear();
            return failWithError(error, "cannot create %s", path.c_str());
        }
    }
    // The file it replaces keeps its permissions.
    if (exists)
    {
        ::fchmod(descriptor_, existing.st_mode & 07777);
    }
    return true;
}

bool OutputFile::write(const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t written = ::write(descriptor_, bytes, count);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            const int error = written < 0 ? errno : EIO;
            discard();
            return failWithError(error, "cannot write %s", path_.c_str());
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool OutputFile::commit()
{
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0)
    {
        const int error = errno;
        discard();
        return failWithError(error, "cannot write %s", path_.c_str());
    }
    if (!temporary_.empty())
    {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        {
            const int error = errno;
            discard();
            return failWithError(error, "cannot replace %s", path_.c_str());
        }
        keepOnInterrupt();
        temporary_.clear();
    }
    return true;
}

void OutputFile::discard()
{
    if (descriptor_ >= 0)
    {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty())
    {
        ::unlink(temporary_.c_str());
        keepOnInterrupt();
        temporary_.clear();
    }
}

}  // namespace szdd
