#include "Files.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "ui/Utf8.h"

namespace fs = std::filesystem;

namespace
{

DWORD Attributes(const std::string& path)
{
    return GetFileAttributesW(ui::Wide(path).c_str());
}

// A path of std::filesystem from a UTF-8 text: from a narrow one it would take the bytes as
// the C locale's.
fs::path PathOf(const std::string& path)
{
    return fs::path(ui::Wide(path));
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

bool WaitUntilExists(const std::string& path, unsigned long timeoutMs)
{
    const std::string folder = path.substr(0, path.find_last_of('\\') + 1);
    const HANDLE change =
        FindFirstChangeNotificationW(ui::Wide(folder).c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    if (change == INVALID_HANDLE_VALUE)
        return false;
    // Looked for after the watch began, so that a name made in between wakes the wait at once.
    const DWORD start = GetTickCount();
    bool found = Exists(path);
    while (!found)
    {
        const DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs || WaitForSingleObject(change, timeoutMs - waited) != WAIT_OBJECT_0 ||
            !FindNextChangeNotification(change))
        {
            break;
        }
        found = Exists(path);
    }
    FindCloseChangeNotification(change);
    return found;
}

bool DirectoryExists(const std::string& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ReadBytes(const std::string& path, std::string& bytes)
{
    FILE* file = _wfopen(ui::Wide(path).c_str(), L"rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    char piece[16 * 1024];
    size_t read;
    while ((read = fread(piece, 1, sizeof piece, file)) > 0)
        bytes.append(piece, read);
    const bool complete = ferror(file) == 0;
    fclose(file);
    return complete;
}

std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    return ReadBytes(path, bytes) ? bytes : std::string();
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = _wfopen(ui::Wide(path).c_str(), L"wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(PathOf(folder), error), end; !error && it != end; it.increment(error))
    {
        names.insert(ui::Utf8(it->path().filename().wstring()));
    }
    return names;
}

std::set<std::string> TreeUnder(const std::string& folder)
{
    std::set<std::string> paths;
    std::error_code error;
    const fs::path root = PathOf(folder);
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
    {
        paths.insert(ui::Utf8(it->path().lexically_relative(root).make_preferred().wstring()));
    }
    return paths;
}

bool CreateFolders(const std::string& path)
{
    std::error_code error;
    fs::create_directories(PathOf(path), error);
    return DirectoryExists(path);
}

bool RemoveTree(const std::string& path)
{
    std::error_code error;
    fs::remove_all(PathOf(path), error);
    return !Exists(path);
}
