#include "Files.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{

DWORD Attributes(const std::string& path)
{
    return GetFileAttributesA(path.c_str());
}

}  // namespace

bool Exists(const std::string& path)
{
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ReadBytes(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    return ReadBytes(path, bytes) ? bytes : std::string();
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        names.insert(it->path().filename().string());
    }
    return names;
}

std::set<std::string> TreeUnder(const std::string& folder)
{
    std::set<std::string> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        paths.insert(it->path().lexically_relative(folder).make_preferred().string());
    }
    return paths;
}

bool CreateFolders(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    return DirectoryExists(path);
}

bool RemoveTree(const std::string& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    return !Exists(path);
}
