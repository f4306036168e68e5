// A folder of a test's own, removed with everything in it when the test ends: a fresh one in
// the temporary folder, or one at a place the test names.
#pragma once

#include <string>

class ScratchFolder
{
public:
    ScratchFolder();
    explicit ScratchFolder(const std::string& path);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path, ending with a backslash.
    const std::string& Path() const
    {
        return path_;
    }
    std::string operator/(const std::string& name) const
    {
        return path_ + name;
    }

private:
    std::string path_;
};
